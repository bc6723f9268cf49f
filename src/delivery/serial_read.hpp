// The process-wide reading object: it turns each complete reader message
// into a checked current document, reports the outcome, and delivers it
// through the active tab and every "Save Always" tab. It keeps the current
// document so that a tab's hot key can deliver it again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "config/index_file.hpp"
#include "config/settings_record.hpp"
#include "delivery/delivery_mutex.hpp"
#include "delivery/document_delivery.hpp"
#include "delivery/index_saver.hpp"
#include "output/key_script_player.hpp"
#include "platform/common/desktop.hpp"
#include "recognition/document_record.hpp"
#include "recognition/message_recognition.hpp"

namespace korvane {

// What the reading object reaches through its owner, the main window.
class SerialReadOwner {
 public:
  virtual ~SerialReadOwner() = default;
  virtual void PushStatus(std::int32_t code, std::int32_t delay) = 0;
  virtual SettingsRecord& Settings() = 0;
  virtual platform::Desktop& Desktop() = 0;
  // The program folder: "CurrentInd.ini" and relative output files.
  virtual std::filesystem::path Workdir() = 0;
};

class Serial_read {
 public:
  Serial_read(platform::KeyboardSink& keyboard, platform::ForegroundWindow& window);

  void SetMainWnd(SerialReadOwner* owner) { m_pMainWnd = owner; }
  // Processes one complete reader message (the text between STX and ETX),
  // handed over by the reader link on its thread.
  void ProcessMessage(std::u16string_view message);
  // Delivers m_document through the pending or the active tab, as a tab's
  // hot key does. Never overlaps another delivery.
  void DeliverActiveTab();
  void Reset();

  // Runs `work` now unless a delivery is running, and tells whether it ran;
  // a delivery does not start while it runs. For work that shares the
  // options file with deliveries, such as the template editor's preview; it
  // does not wait, since a delivery may be waiting for the caller's thread
  // (a message box).
  bool TryBetweenDeliveries(const std::function<void()>& work);
  // The document read last and its kind, without waiting for its delivery.
  std::pair<DocumentRecord, std::int32_t> LastDocument();

  // The indices as "CurrentInd.ini" had them at start.
  void LoadIndices(const FileIndices& indices);
  // The text-file index, and setting it from the user-interface thread,
  // which also saves "CurrentInd.ini" in `folder`.
  std::int32_t SaveFileIndex();
  void StoreSaveFileIndex(std::int32_t index, const std::filesystem::path& folder,
                          platform::Desktop& desktop);

  // False: key scripts are reported but not typed (dry runs, listening
  // without a desktop).
  bool m_typeText = true;
  // Told of every message checked, with the document kind after it, before
  // its statuses are pushed and its deliveries made.
  std::function<void(const RecognizedMessage&, std::int32_t kind)> m_onDocument;
  // Told of every delivery made.
  std::function<void(const Delivery&)> m_onDelivery;

  KeyScriptPlayer m_keyPlayer;
  DocumentRecord m_document;
  // m_savefileind, m_jpegind and m_jpegind2, kept in "CurrentInd.ini".
  FileIndices m_indices;
  IndexSaver m_indexSaver;
  std::int32_t m_docKind = 0;
  std::int32_t m_deliver = 0;
  std::u16string m_pendingImage;
  std::u16string m_lastImage;
  std::u16string m_version;
  std::int32_t m_defects = 0;
  SerialReadOwner* m_pMainWnd = nullptr;

 private:
  DeliveryContext Context();
  void RenameImage();

  // One delivery at a time: the reader's thread and a hot key share the
  // document, the key player, the indices and the options file.
  DeliveryMutex m_deliveryLock;
  // A copy of m_document and m_docKind for LastDocument.
  std::mutex m_lastDocumentLock;
  DocumentRecord m_lastDocument;
  std::int32_t m_lastDocKind = 0;
};

}  // namespace korvane
