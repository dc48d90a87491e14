#include "services/android_util.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/engine.h"

namespace {

// Releases a reference when it goes out of scope, also while an AndroidError passes.
class LocalRef {
 public:
  LocalRef(AndroidBridge* bridge, AndroidRef ref) : bridge_(bridge), ref_(ref) {}
  ~LocalRef() {
    if (ref_) bridge_->Release(ref_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  AndroidRef get() const { return ref_; }
  explicit operator bool() const { return static_cast<bool>(ref_); }

 private:
  AndroidBridge* bridge_;
  AndroidRef ref_;
};

const char* PermissionName(AndroidPermission p) {
  switch (p) {
    case AndroidPermission::READ_EXTERNAL_STORAGE:
      return "READ_EXTERNAL_STORAGE";
    case AndroidPermission::WRITE_EXTERNAL_STORAGE:
      return "WRITE_EXTERNAL_STORAGE";
  }
  return "";
}

std::optional<std::string> EnsureFolder(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  if (ec || !std::filesystem::is_directory(p, ec)) return std::nullopt;
  return p.string();
}

}  // namespace

void AndroidUtil::SetBridge(AndroidBridge* bridge) {
  State().bridge = bridge;
  ClearCache();
}

void AndroidUtil::SetDesktopFilesPath(std::string path) { State().desktopFilesPath = std::move(path); }

void AndroidUtil::ClearCache() {
  State().apiLevel = 0;
  State().targetSdkVersion = 0;
  State().internalFilesPath.clear();
  State().internalCachePath.clear();
  State().externalFilesPath.reset();
  State().externalCachePath.reset();
}

std::string AndroidUtil::DesktopFilesPath() {
  if (!State().desktopFilesPath.empty()) return State().desktopFilesPath;
  if (auto* e = eng::Engine::Current())
    if (auto* p = e->platform()) return p->PrivateFilesPath();
  return "";
}

std::optional<std::string> AndroidUtil::DesktopExternalPath() {
  const std::string files = DesktopFilesPath();
  if (files.empty()) return std::nullopt;
  std::error_code ec;
  std::filesystem::path base = std::filesystem::absolute(files, ec);
  if (ec) return std::nullopt;
  return EnsureFolder(base.lexically_normal().parent_path() / kExternalFolderName);
}

int AndroidUtil::apiLevel() {
  if (!State().bridge) return 0;
  if (State().apiLevel == 0)
    State().apiLevel = State().bridge->StaticIntField("android.os.Build$VERSION", "SDK_INT");
  return State().apiLevel;
}

int AndroidUtil::targetSdkVersion() {
  if (!State().bridge) return 0;
  if (State().targetSdkVersion == 0) {
    int value = 0;
    processActivity([&](AndroidRef activity) {
      LocalRef info(State().bridge, State().bridge->CallObject(activity, "getApplicationInfo", {}));
      if (info) value = State().bridge->IntField(info.get(), "targetSdkVersion");
    });
    State().targetSdkVersion = value;
  }
  return State().targetSdkVersion;
}

std::string AndroidUtil::internalFilesPath() {
  if (!State().bridge) return DesktopFilesPath();
  if (State().internalFilesPath.empty())
    State().internalFilesPath =
        getPath([](AndroidRef a) { return State().bridge->CallObject(a, "getFilesDir", {}); }).value_or("");
  return State().internalFilesPath;
}

std::string AndroidUtil::internalCachePath() {
  if (!State().bridge) {
    const std::string files = DesktopFilesPath();
    return files.empty() ? "" : EnsureFolder(std::filesystem::path(files) / "cache").value_or("");
  }
  if (State().internalCachePath.empty())
    State().internalCachePath =
        getPath([](AndroidRef a) { return State().bridge->CallObject(a, "getCacheDir", {}); }).value_or("");
  return State().internalCachePath;
}

std::optional<std::string> AndroidUtil::externalFilesPath() {
  if (!State().bridge) return DesktopExternalPath();
  if (!State().externalFilesPath && writeableExternalStorage())
    State().externalFilesPath =
        getPath([](AndroidRef a) { return State().bridge->CallObject(a, "getExternalFilesDir", {nullptr}); });
  return State().externalFilesPath;
}

std::optional<std::string> AndroidUtil::externalCachePath() {
  if (!State().bridge) {
    auto ext = DesktopExternalPath();
    return ext ? EnsureFolder(std::filesystem::path(*ext) / "cache") : std::nullopt;
  }
  if (!State().externalCachePath && writeableExternalStorage())
    State().externalCachePath =
        getPath([](AndroidRef a) { return State().bridge->CallObject(a, "getExternalCacheDir", {}); });
  return State().externalCachePath;
}

std::string AndroidUtil::getExternalStorageState() {
  if (!State().bridge) return DesktopExternalPath() ? "mounted" : "unmounted";
  return State().bridge->CallStaticString("android.os.Environment", "getExternalStorageState");
}

bool AndroidUtil::writeableExternalStorage() {
  if (!State().bridge) return DesktopExternalPath().has_value();
  if (apiLevel() > 18) return true;
  return getExternalStorageState() == "mounted" &&
         checkSelfPermission(AndroidPermission::WRITE_EXTERNAL_STORAGE);
}

bool AndroidUtil::checkSelfPermission(AndroidPermission permission) {
  return checkSelfPermission(std::string("android.permission.") + PermissionName(permission));
}

bool AndroidUtil::checkSelfPermission(const std::string& permission) {
  if (!State().bridge) return true;  // the desktop has no permissions to ask for
  const bool ownCheck = apiLevel() >= VERSION_CODE_M;
  int answer = -1;
  processActivity([&](AndroidRef activity) {
    if (ownCheck) {
      answer = State().bridge->CallInt(activity, "checkSelfPermission", {permission});
      return;
    }
    LocalRef pm(State().bridge, State().bridge->CallObject(activity, "getPackageManager", {}));
    const std::string package = State().bridge->CallString(activity, "getPackageName", {});
    if (pm) answer = State().bridge->CallInt(pm.get(), "checkPermission", {permission, package});
  });
  return answer == PERMISSION_GRANTED;
}

void AndroidUtil::processActivity(const std::function<void(AndroidRef activity)>& action) {
  if (!State().bridge) throw AndroidError("no Android bridge");
  LocalRef activity(State().bridge, State().bridge->Activity());
  action(activity.get());
}

std::optional<std::string> AndroidUtil::getPath(
    const std::function<AndroidRef(AndroidRef activity)>& function) {
  std::optional<std::string> result;
  processActivity([&](AndroidRef activity) {
    LocalRef file(State().bridge, function(activity));
    if (file) result = State().bridge->CallString(file.get(), "getAbsolutePath", {});
  });
  return result;
}

bool ShareHelper::Share(const std::string& text, const std::string& url, const std::string& imagePath) {
  AndroidBridge* b = AndroidUtil::Bridge();
  if (!b) return false;
  // Read before the activity is taken: both may ask the activity themselves.
  const bool contentUri =
      !imagePath.empty() && AndroidUtil::targetSdkVersion() >= AndroidUtil::VERSION_CODE_N;
  AndroidUtil::processActivity([&](AndroidRef activity) {
    auto discard = [&](AndroidRef r) { LocalRef gone(b, r); };
    LocalRef intent(b, b->NewObject("android.content.Intent", {std::string("android.intent.action.SEND")}));
    discard(b->CallObject(intent.get(), "setType",
                          {std::string(imagePath.empty() ? "text/plain" : "image/png")}));
    const std::string body = url.empty() ? text : text + "\t" + url;
    if (!body.empty())
      discard(b->CallObject(intent.get(), "putExtra", {std::string("android.intent.extra.TEXT"), body}));
    if (!imagePath.empty()) {
      LocalRef file(b, b->NewObject("java.io.File", {imagePath}));
      AndroidRef uriRef;
      if (contentUri) {
        // From target SDK 24 a file:// URI leaving the application is refused: share the file provider's
        // content:// URI and let the receiver read it.
        const std::string package = b->CallString(activity, "getPackageName", {});
        uriRef = b->CallStaticObject("androidx.core.content.FileProvider", "getUriForFile",
                                     {activity, AndroidUtil::FileProviderAuthority(package), file.get()});
      } else {
        uriRef = b->CallStaticObject("android.net.Uri", "fromFile", {file.get()});
      }
      LocalRef uri(b, uriRef);
      discard(
          b->CallObject(intent.get(), "putExtra", {std::string("android.intent.extra.STREAM"), uri.get()}));
      if (contentUri)
        discard(b->CallObject(intent.get(), "addFlags", {AndroidUtil::FLAG_GRANT_READ_URI_PERMISSION}));
    }
    LocalRef chooser(
        b, b->CallStaticObject("android.content.Intent", "createChooser", {intent.get(), std::string()}));
    discard(b->CallObject(
        chooser.get(), "putExtra",
        {std::string("android.intent.extra.EXTRA_INITIAL_INTENTS"), AndroidRefArray{{intent.get()}}}));
    b->CallVoid(activity, "startActivity", {chooser.get()});
  });
  return true;
}
