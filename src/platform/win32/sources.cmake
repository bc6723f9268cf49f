# The Win32 backends (the Windows build, mingw-w64).
target_sources(platform PRIVATE
  win32/win32_text.cpp
  win32/errno_text.cpp
  win32/file_stream.cpp
  win32/standard_streams.cpp
  win32/code_page_table.cpp
  win32/thread_name.cpp
  win32/log_file_path.cpp
  win32/host_symbol.cpp
  win32/session.cpp
  win32/file_append.cpp
  win32/file_replace.cpp
  win32/file_lock.cpp
  win32/interrupts.cpp
  win32/program_start.cpp
  win32/program_arguments.cpp
  win32/named_mutex.cpp
  win32/serial_port.cpp
  win32/usb_devices.cpp
  win32/win32_keyboard.cpp
  win32/win32_clipboard.cpp
  win32/win32_platform.cpp
  win32/component_registry.cpp
  win32/com_dispatch.cpp
)
target_link_libraries(platform PUBLIC ole32 oleaut32 uuid setupapi cfgmgr32 user32 shell32 kernel32)
