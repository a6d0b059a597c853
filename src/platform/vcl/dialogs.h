#pragma once
// Common dialogs (open, save, print, folder) and opening a file or web address with the
// desktop's program. Every dialog is modal and goes through the layer, so the test support's
// modal driver can answer it; feature code never opens a dialog of the toolkit directly.
// Paths are CP932 like every text.

#include <string>
#include <vector>
#include <string_view>

#include "platform/vcl/controls.h"

namespace zk {

class TCommonDialog : public TComponent {
 public:
  explicit TCommonDialog(TComponent* owner, std::string_view name = {});
  const std::string& Title() const { return title_; }
  void SetTitle(std::string_view cp932) { title_ = std::string(cp932); }
  // Shows the dialog; true when the user confirmed.
  virtual bool Execute() = 0;

 private:
  std::string title_;
};

class TOpenDialog : public TCommonDialog {
 public:
  explicit TOpenDialog(TComponent* owner, std::string_view name = {});

  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string_view path) { fileName_ = std::string(path); }
  const std::string& InitialDir() const { return initialDir_; }
  void SetInitialDir(std::string_view path) { initialDir_ = std::string(path); }
  // Without a dot; added to a chosen name that has no extension.
  const std::string& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(std::string_view ext) { defaultExt_ = std::string(ext); }
  // "Description|*.txt|All files|*.*" pairs, as the program's forms write them.
  const std::string& Filter() const { return filter_; }
  void SetFilter(std::string_view filter) { filter_ = std::string(filter); }
  int FilterIndex() const { return filterIndex_; }  // 1-based
  void SetFilterIndex(int index) { filterIndex_ = index; }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions options) { options_ = options; }

  bool Execute() override;
  // Every path chosen by the last Execute, FileName() first (one path without ofAllowMultiSelect).
  const std::vector<std::string>& Files() const { return files_; }
  // The name the dialog returns for a chosen path (DefaultExt added when it has none).
  std::string WithDefaultExt(const std::string& path) const;

 protected:
  TOpenDialog(TComponent* owner, std::string_view name, bool save);

 private:
  bool save_;
  std::string fileName_;
  std::vector<std::string> files_;
  std::string initialDir_;
  std::string defaultExt_;
  std::string filter_;
  int filterIndex_ = 1;
  TOpenOptions options_ = 0;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* owner, std::string_view name = {});
};

// Chooses the printer (the global Printer) and its settings.
class TPrintDialog : public TCommonDialog {
 public:
  explicit TPrintDialog(TComponent* owner, std::string_view name = {});
  bool Execute() override;
};

// Chooses a folder.
class TFolderDialog : public TCommonDialog {
 public:
  explicit TFolderDialog(TComponent* owner, std::string_view name = {});
  // The folder shown first, and the chosen folder after Execute.
  const std::string& Directory() const { return directory_; }
  void SetDirectory(std::string_view path) { directory_ = std::string(path); }
  bool Execute() override;

 private:
  std::string directory_;
};

// Opening files and web addresses is platform/system's ShellOpen; the layer installs the
// desktop's handler for it (and the folder dialog for SelectFolder) when the application starts.

}  // namespace zk
