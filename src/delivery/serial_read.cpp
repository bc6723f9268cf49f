/*
 * Turns each reader message into the current document and delivers it, all under the delivery
 * lock. Only one delivery runs at a time, whether it comes from the reader thread, a hot key or
 * the template preview. A separate lock guards a copy of the last document, so LastDocument can
 * read it without waiting. m_pMainWnd must be set before any message is processed or any delivery
 * is made.
 */
#include "delivery/serial_read.hpp"

#include "delivery/read_statuses.hpp"
#include "output/file_output.hpp"
#include "output/single_byte.hpp"
#include "platform/common/ansi_code_page.hpp"
#include "recognition/message_recognition.hpp"

namespace korvane {

Serial_read::Serial_read(platform::KeyboardSink& keyboard, platform::ForegroundWindow& window)
    : m_keyPlayer(keyboard, window) {
  Reset();
}

// The delivery lock is taken before the copy lock, in the same order as in ProcessMessage.
void Serial_read::Reset() {
  std::lock_guard lock(m_deliveryLock);
  m_version = u"2.1.6.5";
  m_document.Clear();
  {
    std::lock_guard copy(m_lastDocumentLock);
    m_lastDocument.Clear();
    m_lastDocKind = kKindNone;
  }
  // Only the image indices are reset; savefileind keeps its value.
  m_indices.jpegind = 0;
  m_indices.jpegind2 = 0;
  m_pendingImage.clear();
  m_lastImage.clear();
  m_defects = 0;
  m_keyPlayer.Reset();
}

void Serial_read::LoadIndices(const FileIndices& indices) {
  std::lock_guard lock(m_deliveryLock);
  m_indices = indices;
}

std::int32_t Serial_read::SaveFileIndex() {
  std::lock_guard lock(m_deliveryLock);
  return m_indices.savefileind;
}

// The index is saved under the delivery lock, so the write cannot interleave with a delivery's own
// index saves.
void Serial_read::StoreSaveFileIndex(std::int32_t index, const std::filesystem::path& folder,
                                     platform::Desktop& desktop) {
  std::lock_guard lock(m_deliveryLock);
  m_indices.savefileind = index;
  m_indexSaver.Save(folder, m_indices, desktop);
}

// Dereferences m_pMainWnd, so the owner must already be set.
DeliveryContext Serial_read::Context() {
  DeliveryContext context(m_pMainWnd->Settings(), m_pMainWnd->Desktop(), m_keyPlayer, m_indices,
                          m_indexSaver, m_pMainWnd->Workdir());
  context.typeText = m_typeText;
  context.onDelivery = m_onDelivery;
  return context;
}

// The lock is held through recognition, both delivery passes and the image rename.
void Serial_read::ProcessMessage(std::u16string_view message) {
  std::lock_guard lock(m_deliveryLock);
  RecognizedMessage recognized = RecognizeMessage(message, m_docKind);
  if (m_onDocument) m_onDocument(recognized, m_docKind);
  m_document = std::move(recognized.document);
  m_defects = recognized.defects;
  m_deliver = recognized.deliver ? 1 : 0;
  {
    std::lock_guard copy(m_lastDocumentLock);
    // Copied before the statuses are pushed and before delivery, so LastDocument shows this
    // document while its delivery still runs.
    m_lastDocument = m_document;
    m_lastDocKind = m_docKind;
  }
  for (const StatusPush& status : ReadStatuses(m_defects))
    m_pMainWnd->PushStatus(status.code, status.delay);
  // A message that is not to be delivered still updates the document and pushes its statuses.
  if (m_deliver == 0) return;

  DeliveryContext context = Context();
  // Qualified to reach the free function instead of the member with the same name.
  korvane::DeliverActiveTab(m_document, m_docKind, context);
  DeliverSaveAlwaysTabs(m_document, m_docKind, context);
  RenameImage();
}

void Serial_read::DeliverActiveTab() {
  std::lock_guard lock(m_deliveryLock);
  DeliveryContext context = Context();
  korvane::DeliverActiveTab(m_document, m_docKind, context);
}

bool Serial_read::TryBetweenDeliveries(const std::function<void()>& work) {
  // This goes through DeliveryMutex::try_lock, which also returns false on the thread that already
  // holds the lock, as when a hot-key delivery's message box runs the preview.
  std::unique_lock lock(m_deliveryLock, std::try_to_lock);
  if (!lock.owns_lock()) return false;
  work();
  return true;
}

std::pair<DocumentRecord, std::int32_t> Serial_read::LastDocument() {
  std::lock_guard copy(m_lastDocumentLock);
  return {m_lastDocument, m_lastDocKind};
}

// Does anything only when imgsave is 1. Names and indices use the settings copy and the current
// document.
void Serial_read::RenameImage() {
  const tSettings settings = m_pMainWnd->Settings().Copy();
  if (settings.imgsave != 1) return;
  const FileNameServices services{
      [&](std::u16string_view name) {
        return RenderTemplate(m_document, m_docKind, settings, name, m_pMainWnd->Desktop()).text;
      },
      [&] { m_indexSaver.Save(m_pMainWnd->Workdir(), m_indices, m_pMainWnd->Desktop()); }};
  const std::u16string name =
      BuildOutputFileName(settings.imgsavepath, m_indices.jpegind, services);
  // Nothing records an image to rename yet; a failure is not reported.
  if (m_pendingImage.empty()) return;
  // Both names reach the rename one byte per character, as in the options
  // file, and are read back through the ANSI code page.
  const auto renamePath = [this](std::u16string_view path) {
    // Relative names are resolved against the program folder.
    std::filesystem::path singleByte(
        platform::AnsiCodePage::Default().Decode(ToSingleByteText(path)));
    return singleByte.is_relative() ? m_pMainWnd->Workdir() / singleByte : singleByte;
  };
  const std::filesystem::path target = renamePath(name);
  std::error_code error;
  std::filesystem::rename(renamePath(m_pendingImage), target, error);
  // m_lastImage changes only after a successful rename.
  if (!error) m_lastImage = target.u16string();
}

}  // namespace korvane
