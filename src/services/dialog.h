// The native two-choice dialog. Desktop shows an in-game modal (ui/dialog_view); the answer is
// delivered on the main thread through the callback.
#pragma once
#include <functional>
#include <string>

class NativeDialog {
 public:
  virtual ~NativeDialog() = default;
  virtual void SetLabels(const std::string& yes, const std::string& no, const std::string& close) = 0;
  virtual void ShowDialog(const std::string& message, std::function<void(bool)> onAnswer) = 0;
  virtual bool IsOpen() const = 0;
  // Closes the dialog as its close button would: the answer is no.
  virtual void Dismiss() {}

  static NativeDialog* Instance();
  static void SetInstance(NativeDialog* d);
};
