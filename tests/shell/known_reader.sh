# Sourced by scripts that plug a known document reader (VID_0DB5&PID_0120,
# one interface) into a sysfs tree of their own, as korvane --sysfs reads it.

# plug_known_reader SYS: the reader appears on the USB bus of SYS.
plug_known_reader() {
  local sys=$1 device=$1/devices/pci0000:00/1-1
  mkdir -p "$sys/bus/usb/devices" "$device/1-1:1.0"
  echo 0db5 >"$device/idVendor"
  echo 0120 >"$device/idProduct"
  echo " 1" >"$device/bNumInterfaces"
  echo 00 >"$device/1-1:1.0/bInterfaceNumber"
  ln -sfn "$device" "$sys/bus/usb/devices/1-1"
  ln -sfn "$device/1-1:1.0" "$sys/bus/usb/devices/1-1:1.0"
}

# unplug_known_reader SYS: the reader is gone from the bus.
unplug_known_reader() {
  rm -f "$1/bus/usb/devices/1-1" "$1/bus/usb/devices/1-1:1.0"
}
