// sti-host: our stand-in for the still-image service. It loads a
// still-image driver by its class id, gives it the device (a port name and
// a parameters key), asks to be told of events, and for each event it
// reads runs the configured command, as a scanner-button daemon starts the
// scanning program. One line per event on standard output.
#include <atomic>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>

#include "platform/common/component_registry.hpp"
#include "platform/common/event.hpp"
#include "platform/common/interrupts.hpp"
#include "platform/common/log.hpp"
#include "platform/common/registry_key.hpp"
#include "platform/common/run_command.hpp"
#include "platform/common/text.hpp"
#include "shell/cli/command_line.hpp"
#include "stidriver/sti_usd.hpp"

namespace {

using namespace korvane::platform;
using namespace korvane::stidriver;

struct Options {
  std::string driver;
  std::string clsid = ToString(CLSID_VelmoraWiaDevice);
  std::string port;
  std::string parameters;
  std::string run;
  int events = 0;
  bool verbose = false;
};

// The driver's log lines, and the lines of this program, on stderr.
class StderrLog final : public LogSink {
 public:
  void WriteLine(std::string_view line) override { std::cerr << line << '\n'; }
};

class DeviceControl final : public IStiDeviceControl {
 public:
  explicit DeviceControl(std::u16string port) : port_(std::move(port)) {}
  HRESULT QueryInterface(const GUID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown) return E_NOINTERFACE;
    *object = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  // Lives on the host's stack, longer than the driver.
  std::uint32_t AddRef() override { return ++references_; }
  std::uint32_t Release() override { return --references_; }
  HRESULT GetMyDevicePortName(char16_t* path, std::uint32_t maxChars) override {
    if (path == nullptr || maxChars == 0) return E_INVALIDARG;
    const std::size_t count = std::min<std::size_t>(port_.size(), maxChars - 1);
    std::copy_n(port_.begin(), count, path);
    path[count] = 0;
    return S_OK;
  }

 private:
  std::u16string port_;
  std::atomic<std::uint32_t> references_{1};
};

// `why`, from the component loader, already begins with the result.
int Fail(const std::string& what, HRESULT hr, const std::string& why = "") {
  std::cerr << "sti-host: " << what << ": " << (why.empty() ? DescribeResult(hr) : why) << '\n';
  return korvane::cli::kExitFailed;
}

int Run(const Options& options) {
  StderrLog log;
  // The driver finds this sink through the name the program exports.
  if (options.verbose) SetLogSink(&log);
  IgnoreBrokenPipes();
  const auto clsid = ParseGuid(options.clsid);
  if (!clsid) return Fail("not a class id: " + options.clsid, E_INVALIDARG);
  std::filesystem::path library = options.driver;
  if (library.empty()) {
    const auto registered = LibraryOfClass(*clsid);
    if (!registered) return Fail("no driver registered for " + options.clsid, REGDB_E_CLASSNOTREG);
    library = *registered;
  }

  std::string why;
  ComPtr<IClassFactory> factory;
  HRESULT hr =
      GetClassObjectFromLibrary(library, *clsid, IID_IClassFactory, factory.Receive(), &why);
  if (Failed(hr)) return Fail("cannot load the driver", hr, why);
  ComPtr<IStiUSD> device;
  hr = factory->CreateInstance(nullptr, IID_IStiUSD, device.Receive());
  if (Failed(hr)) return Fail("the driver made no device object", hr);

  DeviceControl control(Utf8ToUtf16(options.port));
  const RegistryKey parameters(options.parameters);
  hr = device->Initialize(&control, 0x0102, &parameters);
  if (Failed(hr)) return Fail("the driver cannot open " + options.port, hr);

  Event notification(Event::Reset::kAuto);
  std::atomic<bool> stopping = false;
  const auto watch = WatchInterrupts([&] {
    stopping = true;
    notification.Set();
  });
  device->SetNotificationHandle(&notification);
  std::cout << "{\"ready\": true}" << std::endl;

  int handled = 0;
  while (options.events == 0 || handled < options.events) {
    notification.Wait();
    if (stopping) break;
    STINOTIFY notify;
    if (Failed(device->GetNotificationData(&notify))) continue;
    const std::string event = ToString(notify.guidNotificationCode);
    int status = 0;
    if (!options.run.empty())
      status = RunCommand(options.run, {{"STI_EVENT", event}, {"STI_DEVICE", options.port}});
    ++handled;
    std::cout << "{\"event\": \"" << event << "\", \"status\": " << status << "}" << std::endl;
  }
  // Notifications off: the driver's polling thread has ended when this returns.
  device->SetNotificationHandle(nullptr);
  device.Reset();
  factory.Reset();
  std::cout << "{\"stopped\": true}" << std::endl;
  return korvane::cli::kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  korvane::cli::CommandLine line(
      "sti-host",
      "Loads a still-image driver for one device, waits for its events and runs a command for "
      "each (with STI_EVENT set to the event's GUID), until interrupted.",
      "sti-host --port NAME --parameters DIR [--driver LIBRARY] [--clsid GUID] [--run COMMAND] "
      "[--events N] [--verbose]");
  CLI::App& app = line.App();
  app.add_option("--port", options.port, "the device's port name (a scanner socket, usb:VID:PID)")
      ->type_name("NAME")
      ->required();
  app.add_option("--parameters", options.parameters,
                 "the folder of the device's parameters key (DeviceData, Events)")
      ->type_name("DIR")
      ->required()
      // A mistyped folder would read as a key without values: polling off,
      // and no press ever told.
      ->check(CLI::ExistingDirectory.description(""));
  app.add_option("--driver", options.driver,
                 "the driver library; else the one the component registry records for the class")
      ->type_name("LIBRARY");
  app.add_option("--clsid", options.clsid, "the driver's class id")->type_name("GUID");
  app.add_option("--run", options.run, "the command to run for each event")->type_name("COMMAND");
  app.add_option("--events", options.events, "end after N events (0: until interrupted)")
      ->type_name("N")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--verbose", options.verbose, "the driver's log on stderr");
  line.SetRun([&options] { return Run(options); });
  return line.Run(argc, argv);
}
