// The few questions the game asks the Android system: API level, target SDK, the storage folders, the
// external storage's state and permissions; and the share sheet. On Android every answer goes through
// the installed AndroidBridge; without one (the desktop) the helpers answer from the platform: the
// private data folder, and an "external" folder beside it.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "services/android_bridge.h"
#include "services/app_context.h"

enum class AndroidPermission { READ_EXTERNAL_STORAGE = 0, WRITE_EXTERNAL_STORAGE = 1 };

class AndroidUtil {
 public:
  static constexpr int VERSION_CODE_K = 19;
  static constexpr int VERSION_CODE_M = 23;
  static constexpr int VERSION_CODE_N = 24;  // file:// URIs may no longer leave the application
  static constexpr int PERMISSION_GRANTED = 0;
  static constexpr int FLAG_GRANT_READ_URI_PERMISSION = 1;
  static constexpr const char* kExternalFolderName = "external";  // the desktop's external folder

  // Installs the bridge (null: the desktop) and empties the cache.
  static void SetBridge(AndroidBridge* bridge);
  static AndroidBridge* Bridge() { return State().bridge; }
  // The desktop's private data folder; empty: the current platform's.
  static void SetDesktopFilesPath(std::string path);
  static void ClearCache();

  static int apiLevel();
  static int targetSdkVersion();
  static std::string internalFilesPath();
  static std::string internalCachePath();
  static std::optional<std::string> externalFilesPath();
  static std::optional<std::string> externalCachePath();
  static std::string getExternalStorageState();
  static bool writeableExternalStorage();
  static bool checkSelfPermission(AndroidPermission permission);
  static bool checkSelfPermission(const std::string& permission);

  // Runs `action` with the current activity and releases it afterwards, also when `action` throws.
  static void processActivity(const std::function<void(AndroidRef activity)>& action);
  // `function` on the activity; a file object's absolute path, or absent when it gives none.
  static std::optional<std::string> getPath(const std::function<AndroidRef(AndroidRef activity)>& function);

  // The file provider's authority for the application's content URIs.
  static std::string FileProviderAuthority(const std::string& packageName) {
    return packageName + ".fileprovider";
  }

 private:
  static std::string DesktopFilesPath();
  static std::optional<std::string> DesktopExternalPath();

  // The bridge and the answers cached so far: the current app context's (services/app_context.h).
  static AndroidUtilState& State() { return AppContext::Current().android; }
};

// The share sheet: text, url and image path, each may be empty. On Android a chooser over a send
// intent; returns false when there is no Android bridge (the caller shares on the desktop itself).
class ShareHelper {
 public:
  static bool Share(const std::string& text, const std::string& url, const std::string& imagePath);
};
