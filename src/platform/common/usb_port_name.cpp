/*
 * Turns a scanner's port name into a UsbPortName. The "usb:" form fills the vendor id, the product
 * id and an optional serial. The "/dev/bus/usb/" form fills the bus and the address. Any other
 * text gives nullopt. A local helper parses each number strictly.
 */
#include "platform/common/usb_port_name.hpp"

#include <charconv>

namespace korvane::platform {
namespace {

template <typename Number>
std::optional<Number> Parse(std::string_view text, int base) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text must be one number: "", "12x" or a value too large for Number all give nullopt,
  // never a partial result.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<UsbPortName> ParseUsbPortName(std::string_view name) {
  UsbPortName port;
  if (name.starts_with("usb:")) {
    name.remove_prefix(4);
    const auto colon = name.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view rest = name.substr(colon + 1);
    const auto second = rest.find(':');
    // With no second colon, substr(0, npos) takes the rest whole, so "usb:04a9:1234" gives product
    // "1234" and no serial.
    const std::string_view productText = rest.substr(0, second);
    const std::string_view vendorText = name.substr(0, colon);
    // Each id must have exactly four hex digits, so "usb:4a9:1234" is refused even though
    // from_chars would parse it.
    if (vendorText.size() != 4 || productText.size() != 4) return std::nullopt;
    const auto vendor = Parse<std::uint16_t>(vendorText, 16);
    const auto product = Parse<std::uint16_t>(productText, 16);
    if (!vendor || !product) return std::nullopt;
    port.vendor = *vendor;
    port.product = *product;
    if (second != std::string_view::npos) {
      port.serial = std::string(rest.substr(second + 1));
      // A trailing colon with nothing after it is refused, since an empty serial would mean any
      // device.
      if (port.serial.empty()) return std::nullopt;
    }
    return port;
  }
  constexpr std::string_view kNodes = "/dev/bus/usb/";
  if (!name.starts_with(kNodes)) return std::nullopt;
  name.remove_prefix(kNodes.size());
  const auto slash = name.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto bus = Parse<int>(name.substr(0, slash), 10);
  const auto address = Parse<int>(name.substr(slash + 1), 10);
  // "/dev/bus/usb/001/005" parses in base 10 to bus 1 and address 5. An extra "/x" makes the
  // address parse fail.
  if (!bus || !address || *bus < 1 || *bus > 255 || *address < 1 || *address > 127)
    return std::nullopt;
  port.bus = *bus;
  port.address = *address;
  return port;
}

}  // namespace korvane::platform
