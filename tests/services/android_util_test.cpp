#include "services/android_util.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "persistence/save_manager.h"
#include "services/ad_manager.h"

namespace {

// A device of a given API level and target SDK: records every call as one line and keeps count of the
// references it handed out and got back.
class FakeBridge : public AndroidBridge {
 public:
  int sdkInt = 30, targetSdk = 30;
  std::string storageState = "mounted";
  std::set<std::string> granted;
  bool hasExternal = true;
  std::string failOn;  // a method name that throws
  std::vector<std::string> calls;
  std::map<int64_t, std::string> live;  // reference -> what it is

  AndroidRef Activity() override { return Make("activity", "Activity"); }
  void Release(AndroidRef ref) override {
    calls.push_back("Release " + Name(ref));
    live.erase(ref.id);
  }
  int StaticIntField(const std::string& cls, const std::string& field) override {
    Log(cls + "." + field, {});
    return sdkInt;
  }
  std::string CallStaticString(const std::string& cls, const std::string& method) override {
    Log(cls + "." + method, {});
    return storageState;
  }
  AndroidRef CallStaticObject(const std::string& cls, const std::string& method,
                              const AndroidArgs& args) override {
    Log(cls + "." + method, args);
    if (method == "fromFile") return Make("uri", "file://" + Name(std::get<AndroidRef>(args[0])));
    if (method == "getUriForFile") return Make("uri", "content://" + std::get<std::string>(args[1]));
    return Make("chooser", method);
  }
  int IntField(AndroidRef obj, const std::string& field) override {
    Log(Name(obj) + "." + field, {});
    return targetSdk;
  }
  AndroidRef CallObject(AndroidRef obj, const std::string& method, const AndroidArgs& args) override {
    Log(Name(obj) + "." + method, args);
    if (method == "getApplicationInfo") return Make("info", method);
    if (method == "getPackageManager") return Make("pm", method);
    if (method == "getFilesDir") return Make("dir", "/data/files");
    if (method == "getCacheDir") return Make("dir", "/data/cache");
    if (method == "getExternalFilesDir") return hasExternal ? Make("dir", "/sdcard/files") : AndroidRef{};
    if (method == "getExternalCacheDir") return hasExternal ? Make("dir", "/sdcard/cache") : AndroidRef{};
    return Make("self", Name(obj));  // builder calls (setType, putExtra, addFlags) return the intent
  }
  int CallInt(AndroidRef obj, const std::string& method, const AndroidArgs& args) override {
    Log(Name(obj) + "." + method, args);
    return granted.count(std::get<std::string>(args[0])) ? 0 : -1;
  }
  std::string CallString(AndroidRef obj, const std::string& method, const AndroidArgs& args) override {
    Log(Name(obj) + "." + method, args);
    if (method == "getPackageName") return "com.kelbrin.pyramid";
    return what_[obj.id];
  }
  void CallVoid(AndroidRef obj, const std::string& method, const AndroidArgs& args) override {
    Log(Name(obj) + "." + method, args);
  }
  AndroidRef NewObject(const std::string& cls, const AndroidArgs& args) override {
    Log("new " + cls, args);
    return Make(cls == "java.io.File" ? "file" : "intent", std::get<std::string>(args[0]));
  }

  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
  bool Has(const std::string& line) const {
    return std::find(calls.begin(), calls.end(), line) != calls.end();
  }
  std::string What(AndroidRef r) { return what_[r.id]; }

 private:
  AndroidRef Make(const std::string& kind, const std::string& what) {
    AndroidRef r{++next_};
    live[r.id] = kind;
    what_[r.id] = what;
    names_[r.id] = kind;
    return r;
  }
  std::string Name(AndroidRef r) { return r ? names_[r.id] : "null"; }
  std::string Arg(const AndroidArg& a) {
    if (std::holds_alternative<std::nullptr_t>(a)) return "null";
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* s = std::get_if<std::string>(&a)) return "\"" + *s + "\"";
    if (auto* r = std::get_if<AndroidRef>(&a)) return What(*r);
    std::string out = "[";
    for (auto r : std::get<AndroidRefArray>(a).items) out += What(r) + ",";
    return out + "]";
  }
  void Log(const std::string& head, const AndroidArgs& args) {
    std::string line = head;
    for (const auto& a : args) line += " " + Arg(a);
    calls.push_back(line);
    const auto dot = head.rfind('.');
    if (!failOn.empty() && head.substr(dot == std::string::npos ? 0 : dot + 1) == failOn)
      throw AndroidError(failOn + " failed");
  }
  int64_t next_ = 0;
  std::map<int64_t, std::string> what_, names_;
};

class AndroidUtilTest : public ::testing::Test {
 protected:
  void SetUp() override { AndroidUtil::SetBridge(&fake); }
  AppContext app;  // fresh for each test: no bridge, nothing cached
  FakeBridge fake;
};

TEST_F(AndroidUtilTest, CachesApiLevelTargetSdkAndInternalFolders) {
  EXPECT_EQ(AndroidUtil::apiLevel(), 30);
  EXPECT_EQ(AndroidUtil::apiLevel(), 30);
  EXPECT_EQ(fake.Count("android.os.Build$VERSION.SDK_INT"), 1);
  EXPECT_EQ(AndroidUtil::targetSdkVersion(), 30);
  EXPECT_EQ(AndroidUtil::targetSdkVersion(), 30);
  EXPECT_EQ(fake.Count("info.targetSdkVersion"), 1);
  EXPECT_EQ(AndroidUtil::internalFilesPath(), "/data/files");
  EXPECT_EQ(AndroidUtil::internalCachePath(), "/data/cache");
  AndroidUtil::internalFilesPath();
  EXPECT_EQ(fake.Count("activity.getFilesDir"), 1);
  EXPECT_TRUE(fake.live.empty()) << "every reference is released";
}

TEST_F(AndroidUtilTest, ZeroApiLevelIsReadAgain) {
  fake.sdkInt = 0;
  EXPECT_EQ(AndroidUtil::apiLevel(), 0);
  fake.sdkInt = 21;
  EXPECT_EQ(AndroidUtil::apiLevel(), 21);
  EXPECT_EQ(fake.Count("android.os.Build$VERSION.SDK_INT"), 2);
}

TEST_F(AndroidUtilTest, ModernDeviceWritesExternalWithoutAPermissionCheck) {
  fake.sdkInt = AndroidUtil::VERSION_CODE_K;
  fake.storageState = "removed";
  EXPECT_TRUE(AndroidUtil::writeableExternalStorage());
  EXPECT_EQ(AndroidUtil::externalFilesPath(), "/sdcard/files");
  EXPECT_EQ(AndroidUtil::externalFilesPath(), "/sdcard/files");
  EXPECT_EQ(fake.Count("android.os.Environment"), 0);
  for (const auto& c : fake.calls) EXPECT_EQ(c.find("checkPermission"), std::string::npos) << c;
  EXPECT_EQ(std::count_if(
                fake.calls.begin(), fake.calls.end(),
                [](const std::string& c) { return c.find("getExternalFilesDir null") != std::string::npos; }),
            1);
  EXPECT_TRUE(fake.live.empty());
}

TEST_F(AndroidUtilTest, OldDeviceWithoutWritePermissionRetriesEveryAccess) {
  fake.sdkInt = 18;
  EXPECT_EQ(AndroidUtil::externalFilesPath(), std::nullopt);
  EXPECT_EQ(AndroidUtil::externalCachePath(), std::nullopt);
  EXPECT_EQ(AndroidUtil::externalFilesPath(), std::nullopt);
  EXPECT_EQ(fake.Count("android.os.Environment.getExternalStorageState"), 3);
  for (const auto& c : fake.calls) EXPECT_EQ(c.find("getExternalFilesDir"), std::string::npos) << c;
  // Granted later, the next access reads the folder.
  fake.granted.insert("android.permission.WRITE_EXTERNAL_STORAGE");
  EXPECT_EQ(AndroidUtil::externalFilesPath(), "/sdcard/files");
  // Granted but not mounted: not writeable.
  fake.storageState = "shared";
  EXPECT_FALSE(AndroidUtil::writeableExternalStorage());
  EXPECT_TRUE(fake.live.empty());
}

TEST_F(AndroidUtilTest, PermissionCheckByApiLevel) {
  struct Case {
    int sdk;
    const char* expected;
  } cases[] = {
      {23, "activity.checkSelfPermission \"android.permission.READ_EXTERNAL_STORAGE\""},
      {22, "pm.checkPermission \"android.permission.READ_EXTERNAL_STORAGE\" \"com.kelbrin.pyramid\""},
  };
  for (const auto& c : cases) {
    FakeBridge device;
    device.sdkInt = c.sdk;
    device.granted.insert("android.permission.READ_EXTERNAL_STORAGE");
    AndroidUtil::SetBridge(&device);
    EXPECT_TRUE(AndroidUtil::checkSelfPermission(AndroidPermission::READ_EXTERNAL_STORAGE)) << c.sdk;
    EXPECT_FALSE(AndroidUtil::checkSelfPermission(AndroidPermission::WRITE_EXTERNAL_STORAGE)) << c.sdk;
    EXPECT_TRUE(device.Has(c.expected)) << c.sdk << ": " << ::testing::PrintToString(device.calls);
    EXPECT_TRUE(device.live.empty()) << c.sdk;
  }
}

TEST_F(AndroidUtilTest, ActivityReleasedWhenTheActionFails) {
  EXPECT_THROW(AndroidUtil::processActivity([](AndroidRef) { throw AndroidError("boom"); }), AndroidError);
  EXPECT_EQ(fake.calls.back(), "Release activity");
  fake.failOn = "getAbsolutePath";
  EXPECT_THROW(AndroidUtil::internalFilesPath(), AndroidError);
  EXPECT_TRUE(fake.live.empty()) << "the file object and the activity are released";
  fake.failOn.clear();
  EXPECT_EQ(AndroidUtil::internalFilesPath(), "/data/files") << "nothing was cached by the failed read";
}

TEST_F(AndroidUtilTest, AbsentFolderIsAbsent) {
  fake.hasExternal = false;
  EXPECT_EQ(AndroidUtil::externalFilesPath(), std::nullopt);
  fake.hasExternal = true;
  EXPECT_EQ(AndroidUtil::externalFilesPath(), "/sdcard/files");
}

// The intent the receiving application sees, for text only, picture only and both.
TEST_F(AndroidUtilTest, ShareIntent) {
  struct Case {
    const char *text, *url, *image;
    std::vector<std::string> expected;
    std::vector<std::string> absent;
  } cases[] = {
      {"Score:1",
       "",
       "",
       {"intent.setType \"text/plain\"", "intent.putExtra \"android.intent.extra.TEXT\" \"Score:1\""},
       {"android.intent.extra.STREAM"}},
      {"Score:1",
       "market://x",
       "",
       {"intent.putExtra \"android.intent.extra.TEXT\" \"Score:1\tmarket://x\""},
       {"android.intent.extra.STREAM"}},
      {"",
       "",
       "/sdcard/files/kelbrinResult.png",
       {"intent.setType \"image/png\"", "new java.io.File \"/sdcard/files/kelbrinResult.png\""},
       {"android.intent.extra.TEXT"}},
      {"Score:1",
       "",
       "/p.png",
       {"intent.setType \"image/png\"", "intent.putExtra \"android.intent.extra.TEXT\" \"Score:1\""},
       {}},
  };
  for (const auto& c : cases) {
    FakeBridge device;
    device.targetSdk = 23;
    AndroidUtil::SetBridge(&device);
    AndroidUtil::targetSdkVersion();  // cached first, so the share's own calls number alike
    device.calls.clear();
    ASSERT_TRUE(ShareHelper::Share(c.text, c.url, c.image));
    std::string all;
    for (const auto& line : device.calls) all += line + "\n";
    EXPECT_TRUE(device.Has("new android.content.Intent \"android.intent.action.SEND\"")) << all;
    for (const auto& e : c.expected) EXPECT_TRUE(device.Has(e)) << e << "\n" << all;
    for (const auto& a : c.absent) EXPECT_EQ(all.find(a), std::string::npos) << a << "\n" << all;
    EXPECT_TRUE(device.Has("android.content.Intent.createChooser android.intent.action.SEND \"\"")) << all;
    EXPECT_NE(
        all.find("putExtra \"android.intent.extra.EXTRA_INITIAL_INTENTS\" [android.intent.action.SEND,]"),
        std::string::npos)
        << all;
    EXPECT_NE(all.find("activity.startActivity createChooser"), std::string::npos) << all;
    EXPECT_TRUE(device.live.empty()) << all;
  }
}

// From target SDK 24 a file:// URI may not leave the application: the picture goes as the file
// provider's content:// URI with read access granted; below 24 it stays a file URI.
TEST_F(AndroidUtilTest, SharedPictureUriByTargetSdk) {
  struct Case {
    int target;
    std::string stream;
    bool grants;
  } cases[] = {
      {23, "file://file", false},
      {24, "content://com.kelbrin.pyramid.fileprovider", true},
  };
  for (const auto& c : cases) {
    FakeBridge device;
    device.targetSdk = c.target;
    AndroidUtil::SetBridge(&device);
    ASSERT_TRUE(ShareHelper::Share("t", "", "/sdcard/files/kelbrinResult.png"));
    std::string all;
    for (const auto& line : device.calls) all += line + "\n";
    const std::string stream = "putExtra \"android.intent.extra.STREAM\" " + c.stream;
    EXPECT_NE(all.find(stream), std::string::npos) << c.target << "\n" << all;
    EXPECT_EQ(all.find("addFlags 1") != std::string::npos, c.grants) << c.target << "\n" << all;
    EXPECT_EQ(all.find("android.net.Uri.fromFile") != std::string::npos, !c.grants) << all;
    EXPECT_TRUE(device.live.empty()) << all;
  }
}

// The save files and the mediation cache are where the helpers say: the device's folders on Android.
TEST_F(AndroidUtilTest, TheSaveFilesAndTheAdCacheTakeTheirFoldersFromHere) {
  SaveManager::UseInternalFilesFolder();
  EXPECT_EQ(SaveManager::FilePath(), "/data/files");
  EXPECT_EQ(AdManager::MediationCachePath(), std::filesystem::path("/sdcard/files") / "ad-cache");
  fake.hasExternal = false;
  AndroidUtil::ClearCache();
  EXPECT_TRUE(AdManager::MediationCachePath().empty()) << "no external folder, no cache to find";
  EXPECT_TRUE(fake.live.empty());
}

TEST(AndroidUtilDesktop, AnswersFromThePlatformFolders) {
  const auto root = std::filesystem::temp_directory_path() / ("kelbrin_au_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  const auto files = root / "data";
  std::filesystem::create_directories(files);
  AppContext app;
  AndroidUtil::SetDesktopFilesPath(files.string());
  EXPECT_EQ(AndroidUtil::internalFilesPath(), files.string());
  EXPECT_EQ(AndroidUtil::externalFilesPath(), (root / "external").string());
  EXPECT_TRUE(std::filesystem::is_directory(root / "external"));
  EXPECT_TRUE(AndroidUtil::writeableExternalStorage());
  EXPECT_FALSE(ShareHelper::Share("t", "", "")) << "the desktop shares by itself";
  SaveManager::UseInternalFilesFolder();
  EXPECT_EQ(SaveManager::FilePath(), files.string());
  EXPECT_EQ(AdManager::MediationCachePath(), root / "external" / "ad-cache");
  std::filesystem::remove_all(root);
}

}  // namespace
