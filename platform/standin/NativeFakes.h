#pragma once
// Pretend native plug-ins, compiled in, for trying the game's native paths on this desktop.
// Named in the setting "native.fake_plugins" by their class names:
//   "com.mossgrove.instagramplugin.Plugin"   shares a picture file and answers ShareInstagram
//   "com.quillbird.sharefacebook.Sharing"    shares a picture file and answers FacebookManager
//   "com.farlane.customchrometab.CustomChromeTabPlugin"  opens the page with the system opener
//   "com.quillbird.localpushplugin.LocalPush"             schedules in the notification centre
//   "activity"  gives the activity the social SDK's start call and the old local-push calls
// A share answers with the setting "native.share_answer" ("Success", "Cancel" or "Error").
#include <string>
#include <vector>

namespace standin {

class NativeBridge;

// Registers the named fakes; an unknown name is reported and skipped.
void InstallFakePlugins(NativeBridge& bridge, const std::vector<std::string>& names, const std::string& shareAnswer);

}  // namespace standin
