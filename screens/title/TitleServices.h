#pragma once
// The calls the start flow makes into the managers beside the title: the episode manager, the
// journey events, notifications, ads, the offerwall and the lobby. Kept in one place so the
// title's flow reads as the flow and its tests can see which services it starts.
#include <functional>
#include <string_view>
#include <vector>

#include "vn/StageInterfaces.h"

namespace TitleServices {

// The episode manager: forget what it loaded, say where its scripts come from, start it, end
// the episode in play, and the character code that an episode's first favor condition names
// (0 when it has none or the episode is unknown).
void DisposeEpisodes();
void SetEpisodeResourcePath(Farlane::kRESOURCE_PATH path);
void InitEpisodes();
void ExitEpisode();
int FavorCharacterOfEpisode(int episodeIndex);

// A step of the player's journey ("download", "login", "prologue_1_end", "ci").
void UserLoginStep(std::string_view step);
// Asks for permission to post notifications; the answer comes later, true when granted.
void RequestPushPermission(std::function<void(bool granted)> answer);
// The managers that start once the player is signed in, and the ads consent of a player who
// opted out of the sale of personal data.
void StartSignedInServices();
void SetAdsOptOut();
void StartAds();
void StartOfferwall();
// Subscribes `listener` to the connecting events of the ads and offerwall managers; each of
// the returned calls takes one subscription back.
std::vector<std::function<void()>> SubscribeConnectEvents(const std::function<void(bool)>& listener);
// Opens the lobby over the title.
void OpenLobby();

}  // namespace TitleServices
