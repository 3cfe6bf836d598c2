/*
 * Builds requests for choosing a file or typing a text and hands them to Application->RunDialog,
 * copying the answer back only when the dialog is accepted.
 */
#include "platform/forms/dialogs.h"

#include "platform/forms/application.h"

namespace {
// "*.bmp", ".bmp" or "bmp" as ".bmp".
std::string extensionOf(std::string ext) {
  // "*.bmp" loses its star and "bmp" gains a dot; "*" or "." alone gives no extension.
  if (ext.rfind("*", 0) == 0) ext.erase(0, 1);
  if (!ext.empty() && ext[0] != '.') ext.insert(ext.begin(), '.');
  return ext == "." ? std::string() : ext;
}

bool hasExtension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  // Only a dot after the last slash or backslash counts, so "dir.v2/name" has no extension.
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}
}  // namespace

bool TOpenDialog::Execute() {
  TDialogRequest request;
  request.kind = kind();
  request.caption = Title.empty() ? (request.kind == "save" ? "Save As" : "Open") : Title;
  request.initial = InitialDir;
  request.filter = Filter;
  request.fileName = FileName;
  std::string chosen;
  // An accepted dialog with an empty answer counts as cancelled and leaves FileName unchanged.
  if (!Application->RunDialog(request, chosen) || chosen.empty()) return false;
  const std::string ext = extensionOf(DefaultExt);
  // The default extension is appended only when the chosen name has none of its own.
  if (!ext.empty() && !hasExtension(chosen)) chosen += ext;
  FileName = chosen;
  return true;
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  TDialogRequest request{"input", caption, prompt, value, "", ""};
  std::string typed = value;
  if (!Application->RunDialog(request, typed)) return false;
  value = typed;
  return true;
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultText) {
  std::string value = defaultText;
  InputQuery(caption, prompt, value);
  return value;
}

bool InputPassword(const std::string& caption, const std::string& prompt, std::string& value) {
  TDialogRequest request{"password", caption, prompt, "", "", ""};
  // Nothing is prefilled: the request carries no text and typed starts empty.
  std::string typed;
  if (!Application->RunDialog(request, typed)) return false;
  value = typed;
  return true;
}
