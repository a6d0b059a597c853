// Common dialogs and opening files and addresses with the desktop's programs.
#include "platform/vcl/dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPrintDialog>
#include <QUrl>

#include "platform/vcl/internal.h"
#include "platform/vcl/printers.h"
#include "platform/system/file_system.h"
#include "platform/vcl/strings.h"

namespace zk {

namespace detail {
// This is the printer the print dialog edits; TPrintDialog::Execute hands it to QPrintDialog.
QPrinter& QtPrinter();
}

namespace {

// Asks the modal hook; nothing when there is none or it lets the user answer.
std::optional<int> AskHook(qt::ModalRequest::Kind kind, TCommonDialog* dialog) {
  // With a hook set, its answer replaces the dialog. A hook returning nothing lets the real dialog
  // run.
  const qt::ModalHook& hook = detail::ModalHook();
  if (!hook) return std::nullopt;
  qt::ModalRequest request;
  request.kind = kind;
  request.dialog = dialog;
  request.caption = dialog->Title();
  return hook(request);
}

// A CP932 path goes through ToFsPath and that path's native form.
QString FromNative(const std::string& cp932Path) { return QString::fromStdString(ToFsPath(cp932Path).native()); }

// "Text|*.txt|All|*.*" -> "Text (*.txt)", "All (*.*)".
QStringList NameFilters(const std::string& filter) {
  // Parts are taken in pairs, and a trailing unpaired part is dropped. Semicolons become spaces,
  // Qt's separator, so "CSV|*.csv;*.txt" gives "CSV (*.csv *.txt)". An empty filter string gives
  // no filters.
  QStringList parts = qt::ToQ(filter).split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
               QStringLiteral(")");
  }
  return out;
}

// The file list of the dialogs in Japanese throughout: Qt names a folder's type in words its
// Japanese translation lacks ("Folder") and writes dates in the system's locale (English under
// a C locale); the list takes the type from the dialog's own Japanese texts and writes dates the
// Japanese way.
class JapaneseFileList : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Only the displayed text of a valid index over a QFileSystemModel is changed. Every other
    // role and model passes through untouched.
    if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == kTypeColumn && files->isDir(source)) return QFileDialog::tr("Folder");
    if (index.column() == kDateColumn) {
      return QLocale(QLocale::Japanese, QLocale::Japan).toString(files->lastModified(source), QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  static constexpr int kTypeColumn = 2;
  static constexpr int kDateColumn = 3;
};

// The dialog becomes the proxy's Qt parent and deletes it.
void ListInJapanese(QFileDialog& dialog) { dialog.setProxyModel(new JapaneseFileList(&dialog)); }

}  // namespace

TCommonDialog::TCommonDialog(TComponent* owner, std::string_view name) : TComponent(owner, name) {}

TOpenDialog::TOpenDialog(TComponent* owner, std::string_view name) : TOpenDialog(owner, name, false) {}
TOpenDialog::TOpenDialog(TComponent* owner, std::string_view name, bool save)
    : TCommonDialog(owner, name), save_(save) {}
TSaveDialog::TSaveDialog(TComponent* owner, std::string_view name) : TOpenDialog(owner, name, true) {}

// The extension is added only when the part after the last '/' has no dot. "/tmp/report" with
// "csv" gives "/tmp/report.csv", and so does "/tmp/a.b/report", whose only dot lies before the
// slash. "/tmp/report.txt" is left unchanged.
std::string TOpenDialog::WithDefaultExt(const std::string& path) const {
  if (defaultExt_.empty()) return path;
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path;
  return path + "." + defaultExt_;
}

bool TOpenDialog::Execute() {
  if (auto answer = AskHook(save_ ? qt::ModalRequest::SaveFile : qt::ModalRequest::OpenFile, this)) {
    files_.clear();
    // A nonzero answer accepts the preset file name, with the default extension added. Zero
    // returns false with files_ empty.
    if (*answer != 0) {
      fileName_ = WithDefaultExt(fileName_);
      files_.push_back(fileName_);
    }
    return *answer != 0;
  }
  QFileDialog dialog(nullptr, qt::ToQ(Title()));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  ListInJapanese(dialog);
  dialog.setAcceptMode(save_ ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A save dialog always allows any name. For opening, multi-select takes precedence over
  // must-exist.
  dialog.setFileMode(save_                           ? QFileDialog::AnyFile
                     : options_ & ofAllowMultiSelect ? QFileDialog::ExistingFiles
                     : options_ & ofFileMustExist    ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(options_ & ofOverwritePrompt));
  // With no initial folder, the dialog opens in the folder of the current file name.
  QString dir = initialDir_.empty() ? QFileInfo(FromNative(fileName_)).absolutePath() : FromNative(initialDir_);
  dialog.setDirectory(dir);
  if (!fileName_.empty()) dialog.selectFile(QFileInfo(FromNative(fileName_)).fileName());
  QStringList filters = NameFilters(filter_);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1. A value out of range leaves Qt's default selection.
    if (filterIndex_ >= 1 && filterIndex_ <= filters.size()) dialog.selectNameFilter(filters[filterIndex_ - 1]);
  }
  if (!defaultExt_.empty()) dialog.setDefaultSuffix(qt::ToQ(defaultExt_));
  if (!(options_ & ofEnableSizing)) {
    dialog.setSizeGripEnabled(false);
    // Unless sizing is enabled, the dialog is fixed at its preferred size.
    dialog.setFixedSize(dialog.sizeHint());
  }
  files_.clear();
  // On cancel, files_ stays empty and fileName_ keeps its old value.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  for (const QString& chosen : dialog.selectedFiles()) {
    const QByteArray path = chosen.toUtf8();
    files_.push_back(Utf8ToCp932(std::string_view(path.constData(), static_cast<std::size_t>(path.size()))));
  }
  fileName_ = files_.front();
  // A filter not found gives index -1, which becomes 0 and is raised to 1.
  filterIndex_ = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (filterIndex_ < 1) filterIndex_ = 1;
  return true;
}

TPrintDialog::TPrintDialog(TComponent* owner, std::string_view name) : TCommonDialog(owner, name) {}

bool TPrintDialog::Execute() {
  if (auto answer = AskHook(qt::ModalRequest::Print, this)) return *answer != 0;
  QPrintDialog dialog(&detail::QtPrinter());
  // An empty title leaves QPrintDialog's own caption.
  if (!Title().empty()) dialog.setWindowTitle(qt::ToQ(Title()));
  return dialog.exec() == QDialog::Accepted;
}

TFolderDialog::TFolderDialog(TComponent* owner, std::string_view name) : TCommonDialog(owner, name) {}

bool TFolderDialog::Execute() {
  if (auto answer = AskHook(qt::ModalRequest::Folder, this)) return *answer != 0;
  QFileDialog dialog(nullptr, qt::ToQ(Title()));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  ListInJapanese(dialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (!directory_.empty()) dialog.setDirectory(FromNative(directory_));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  QByteArray path = dialog.selectedFiles().first().toUtf8();
  // Only the first selected entry becomes the directory.
  directory_ = Utf8ToCp932(std::string_view(path.constData(), static_cast<std::size_t>(path.size())));
  return true;
}

namespace detail {
bool DesktopOpen(const std::string& target) {
  QString q = FromNative(target);
  // Text containing "://" or starting with "mailto:" is opened as a URL. Anything else is a local
  // path, made absolute against the current folder.
  QUrl url = q.contains(QStringLiteral("://")) || q.startsWith(QStringLiteral("mailto:"))
                 ? QUrl(q)
                 : QUrl::fromLocalFile(QFileInfo(q).absoluteFilePath());
  return QDesktopServices::openUrl(url);
}
}  // namespace detail

}  // namespace zk
