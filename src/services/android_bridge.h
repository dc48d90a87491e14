// The narrow way native code reaches Android: static fields and methods of a class, fields and methods
// of an object, new objects (files, intents), and the current activity. Objects are opaque references
// that the caller releases. A failed Android call throws AndroidError; the callers release what they
// hold and pass it on.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct AndroidRef {
  int64_t id = 0;  // 0: null
  explicit operator bool() const { return id != 0; }
  bool operator==(const AndroidRef&) const = default;
};

// An array of objects (a Parcelable[] argument).
struct AndroidRefArray {
  std::vector<AndroidRef> items;
};

using AndroidArg = std::variant<std::nullptr_t, int, std::string, AndroidRef, AndroidRefArray>;
using AndroidArgs = std::vector<AndroidArg>;

class AndroidError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  // A new reference to the current activity.
  virtual AndroidRef Activity() = 0;
  virtual void Release(AndroidRef ref) = 0;

  virtual int StaticIntField(const std::string& cls, const std::string& field) = 0;
  virtual std::string CallStaticString(const std::string& cls, const std::string& method) = 0;
  virtual AndroidRef CallStaticObject(const std::string& cls, const std::string& method,
                                      const AndroidArgs& args) = 0;

  virtual int IntField(AndroidRef obj, const std::string& field) = 0;
  virtual AndroidRef CallObject(AndroidRef obj, const std::string& method, const AndroidArgs& args) = 0;
  virtual int CallInt(AndroidRef obj, const std::string& method, const AndroidArgs& args) = 0;
  virtual std::string CallString(AndroidRef obj, const std::string& method, const AndroidArgs& args) = 0;
  virtual void CallVoid(AndroidRef obj, const std::string& method, const AndroidArgs& args) = 0;

  // A new object of `cls` from its constructor with `args` ("java.io.File", "android.content.Intent").
  virtual AndroidRef NewObject(const std::string& cls, const AndroidArgs& args) = 0;
};
