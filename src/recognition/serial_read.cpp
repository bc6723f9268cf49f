/*
 * Holds the state of the last reader message and drives it through recognition and delivery.
 * ProcessMessage replaces the document, defect count and delivery flag with RecognizeMessage's
 * result and pushes its statuses to the main window. When delivery is allowed, it sends the record
 * to the active tab and the save-always tabs, then renames the captured image. Reset,
 * ProcessMessage and DeliverActiveTab each hold m_deliveryLock for their whole run, so they never
 * interleave. Context reads settings, desktop and working directory through m_pMainWnd, which must
 * be set before either delivery step runs.
 */
#include "recognition/serial_read.hpp"

#include "output/file_output.hpp"
#include "output/formatter_binding.hpp"
#include "recognition/message_recognition.hpp"
#include "recognition/template_prefill.hpp"

namespace korvane {

Serial_read::Serial_read(platform::KeyboardSink& keyboard, platform::ForegroundWindow& window)
    : m_keyPlayer(keyboard, window) {
  // Starting through Reset gives a new object the same fields as one just reset.
  Reset();
}

void Serial_read::Reset() {
  std::lock_guard lock(m_deliveryLock);
  m_version = u"2.1.6.5";
  m_message.clear();
  m_document.Clear();
  m_indices.jpegind = 0;
  m_indices.jpegind2 = 0;
  m_pendingImage.clear();
  m_lastImage.clear();
  m_defects = 0;
  m_keyPlayer.Reset();
}

DeliveryContext Serial_read::Context() {
  DeliveryContext context(m_pMainWnd->Settings(), m_pMainWnd->Desktop(), m_keyPlayer, m_indices,
                          m_pMainWnd->Workdir());
  context.typeText = m_typeText;
  context.onDelivery = m_onDelivery;
  return context;
}

void Serial_read::ProcessMessage() {
  std::lock_guard lock(m_deliveryLock);
  m_defects = 0;
  m_deliver = 1;
  m_document.Clear();
  RecognizedMessage recognized = RecognizeMessage(m_message, m_docKind);
  m_document = std::move(recognized.document);
  m_defects = recognized.defects;
  m_deliver = recognized.deliver ? 1 : 0;
  for (const StatusPush& status : recognized.statuses)
    m_pMainWnd->PushStatus(status.code, status.delay);
  // A refused message still replaces the document and pushes its statuses, but nothing is sent and
  // no image is renamed.
  if (m_deliver == 0) return;

  DeliveryContext context = Context();
  // The qualified name reaches the free function, not this class's member of the same name.
  korvane::DeliverActiveTab(m_document, m_docKind, context);
  DeliverSaveAlwaysTabs(m_document, m_docKind, context);
  RenameImage();
}

void Serial_read::DeliverActiveTab() {
  std::lock_guard lock(m_deliveryLock);
  DeliveryContext context = Context();
  korvane::DeliverActiveTab(m_document, m_docKind, context);
}

void Serial_read::RenameImage() {
  const tSettings settings = m_pMainWnd->Settings().Copy();
  // One copy of the settings serves the name template and every formatter call made for this
  // rename.
  if (settings.imgsave != 1) return;
  // The first service expands a name template through FillTemplate and the formatter, using the
  // document's three lines; the second writes the file indices to the working directory.
  const FileNameServices services{
      [&](std::u16string_view name) {
        return RunFormatter(
            settings, FillTemplate(m_document, name, m_docKind, settings.cyrname, settings.ucase),
            {m_document.line1, m_document.line2, m_document.line3}, m_pMainWnd->Desktop());
      },
      [&] { WriteIndexFile(m_pMainWnd->Workdir(), m_indices); }};
  const std::u16string name =
      BuildOutputFileName(settings.imgsavepath, m_indices.jpegind, services);
  // Nothing records an image to rename yet; a failure is not reported.
  if (m_pendingImage.empty()) return;
  // The error_code overload keeps rename from throwing, and m_lastImage changes only on success,
  // so a failed rename leaves the previous name.
  std::error_code error;
  std::filesystem::rename(std::filesystem::path(m_pendingImage), std::filesystem::path(name),
                          error);
  if (!error) m_lastImage = name;
}

}  // namespace korvane
