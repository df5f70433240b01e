#include "results/PlatformResult.h"

#include <ctime>
#include <string>

#include "frontend/flow/GameSceneLoader.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "menu/UISwitchGroup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/store/StoreService.h"
#include "results/PuzzleRankingView.h"
#include "results/PuzzleResultTextView.h"
#include "results/ResultFlourish.h"
#include "storage/RecordCodec.h"

namespace ringshot {

namespace {

constexpr std::int32_t kListRows = 10;

RankingData noData() {
    return RankingData("NODATA", 0, 0.0f);
}

// "{0}/{1}/{2}": year, month and day of the entry's time on this device's calendar.
std::string entryDate(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    return std::to_string(local.tm_year + 1900) + "/" + std::to_string(local.tm_mon + 1) + "/" +
           std::to_string(local.tm_mday);
}

}  // namespace

bool PlatformResult::syncflag() {
    return PreferenceStore::current().GetIntKeepingOthers(KEY_SYNCED) == 1;
}

void PlatformResult::setSyncflag(bool synced) {
    PreferenceStore::current().SetInt(KEY_SYNCED, synced ? 1 : 0);
}

RankingData PlatformResult::bestScore() {
    PreferenceStore& store = PreferenceStore::current();
    std::optional<RankingData> best;
    store.readRecord(KEY_BESTSCORE, [&](const std::string& text) -> std::optional<std::string> {
        auto row = decodeRecord<RankingData>(text);
        if (!row) return row.error().message + "; counted as no best";
        best = std::move(row).value();
        return std::nullopt;
    });
    return best ? *std::move(best) : noData();
}

void PlatformResult::setBestScore(const RankingData& row) {
    PreferenceStore::current().SetString(KEY_BESTSCORE, encodeRecord(row, StreamForm::wholeBuffer));
}

void PlatformResult::Start() {
    UserIDGet();
    SendPlayerName();
    Ref<PlatformResult> self(this);
    m_RankingData.listUpdate = [self](const LeaderboardEntryList* list, bool modeChange) {
        if (self) self->listUpdate(list, modeChange);
    };
    m_RankingData.listUpdateFail = [self](const LeaderboardEntryList* list, bool modeChange) {
        if (self) self->listUpdateFail(list, modeChange);
    };
    showCursor(false);
    if (mode == 1) {
        _writeResult();
    } else {
        m_ResultData = PuzzleResultData(0, 0.0f);
        m_RankingData.UpdateList(false);
    }
    setState(mode);
}

void PlatformResult::OnEnable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(true);
}

void PlatformResult::OnDisable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(false);
}

void PlatformResult::Update() {
    _inputUpdate(Layers::maskOf(Layers::UI));
    if (MenuButton* advance = AdvanceButton.get()) advance->disabled = mode == 1 && m_RankingData.waiting();
    for (const Ref<MenuButton>& paging : {PreviousPageButton, NextPageButton})
        if (MenuButton* button = paging.get()) button->disabled = !m_RankingData.hasList();
    if (!m_RankingData.waiting()) {
        waited_ = 0.0f;
        timedOut_ = false;
        return;
    }
    waited_ += Time::unscaledDeltaTime();
    if (!timedOut_ && waited_ >= WaitTimeout) {
        // What is still on its way may yet arrive and show the list; until then the player sees why
        // nothing comes, and may retry or leave.
        timedOut_ = true;
        Debug::Log("The leaderboard did not answer in time");
        listUpdateFail(nullptr, true);
    }
}

void PlatformResult::onBack() {
    // A fresh result whose list is awaited is a wait like sending; the advance button, still shown,
    // must not leave it on a second press, but back does.
    if (mode == 1 && m_RankingData.waiting()) {
        LeaveForTitle();
        return;
    }
    Next();
}

void PlatformResult::Next() {
    switch (mode) {
        case 1: {
            if (m_RankingData.waiting()) break;  // the list of a best already sent is on its way
            if (m_ResultData->Score >= 0 && m_ResultData->Playtime > 0.0f) {
                const std::string name = PreferenceStore::current().GetRecordText(KEY_NAME).value_or("");
                RankingData row(name, m_ResultData->Score, m_ResultData->Playtime);
                const RankingData best = bestScore();
                freshBest_ = best.score < row.score;
                if (freshBest_) {
                    setBestScore(row);
                    setSyncflag(false);
                    // The best is the one thing this screen must not lose.
                    PreferenceStore::current().Save();
                } else if (!syncflag()) {
                    row = best;  // the unsent best goes instead of this lower result
                }
                if (syncflag()) {
                    m_RankingData.UpdateList(true);
                } else {
                    mode = 0;
                    Ref<PlatformResult> self(this);
                    m_RankingData.writeData(row, [self](bool ok) {
                        if (ok) {
                            setSyncflag(true);
                            PreferenceStore::current().Save();
                        }
                        if (self) self->m_RankingData.UpdateList(true);
                        Debug::Log("Update");
                    });
                }
            }
            setState(mode);
            break;
        }
        case 2:
            if (GameSceneLoader* loader = GameSceneLoader::instance()) loader->ReturnTitle();
            break;
        case 0:
        case 3:
            LeaveForTitle();
            break;
        default:
            break;
    }
}

void PlatformResult::LeaveForTitle() {
    // A send cut short counts as failed: the best stays unsent, and the screen opened from the title
    // shows the list in the failure mode rather than a send that is not happening.
    if (mode == 0 || mode == 1) mode = 2;
    if (GameSceneLoader* loader = GameSceneLoader::instance()) loader->ReturnTitle();
}

void PlatformResult::Reflash() {
    UserIDGet();
    m_RankingData.UpdateList(true);
}

void PlatformResult::UserIDGet() {
    if (UserIDFlag) return;
    StoreService* store = StoreService::current();
    auto request = store ? store->getLoggedInUser() : nullptr;
    if (!request) return;
    request->onComplete([](const StoreMessage<StoreUser>& msg) {
        if (msg.isError) {
            Debug::Log(msg.error.message);
            return;
        }
        UserIDCache = msg.data.id;
        UserIDFlag = true;
    });
}

void PlatformResult::SendPlayerName() {
    // The name typed on the local screen is the one the board shows; the store sends it only when the
    // board does not show it already.
    const std::string name = PreferenceStore::current().GetString(KEY_NAME);
    StoreService* store = StoreService::current();
    if (name.empty() || !store) return;
    if (auto request = store->updateDisplayName(name)) {
        request->onComplete([](const StoreMessage<StoreUser>& msg) {
            if (msg.isError) Debug::Log("The leaderboard keeps the old name: " + msg.error.message);
        });
    }
}

void PlatformResult::listUpdate(const LeaderboardEntryList* list, bool modeChange) {
    showCursor(false);
    if (m_RankingView) m_RankingView->gameObject()->SetActive(true);
    if (NoSignalButton) NoSignalButton->SetActive(false);
    std::int32_t count = 0;
    std::int32_t playerRank = -1;
    if (list) {
        for (const LeaderboardEntry& entry : list->entries) {
            if (count >= kListRows) break;
            auto read = readRecordStream<RankingData>(entry.extraData);
            RankingData row = read ? std::move(read).value() : noData();
            row.name = entry.user.displayName;
            row.score = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.score));
            row.date = entryDate(entry.timestamp);
            if (UserIDFlag && entry.user.id == UserIDCache && RankCursor && m_RankingView) {
                RankCursor->transform()->setLocalPosition(m_RankingView->GetPosition(count));
                showCursor(true);
                playerRank = entry.rank;
            }
            if (m_RankingView) m_RankingView->SetData(count, entry.rank, row);
            ++count;
        }
    }
    for (std::int32_t index = count; index < kListRows; ++index)
        if (m_RankingView) m_RankingView->SetData(index, -1, noData());
    if (modeChange) {
        // The first list after a new best is sent shows where it placed; pages turned later do not.
        if (freshBest_ && m_Flourish && playerRank >= 1 && playerRank <= kListRows)
            m_Flourish->Show(ResultFlourish::Kind::TopTen);
        freshBest_ = false;
        mode = 3;
        setState(3);
    }
}

void PlatformResult::listUpdateFail(const LeaderboardEntryList*, bool modeChange) {
    if (m_RankingView) m_RankingView->gameObject()->SetActive(false);
    if (NoSignalButton) NoSignalButton->SetActive(true);
    if (modeChange) {
        mode = 2;
        setState(2);
    }
}

void PlatformResult::_writeResult() {
    if (m_ResultView) m_ResultView->UpdateView(m_ResultData);
}

void PlatformResult::setState(std::int32_t state) {
    if (m_UISwitch) m_UISwitch->SetState(state);
}

void PlatformResult::showCursor(bool show) {
    if (RankCursor) RankCursor->SetActive(show);
}

}  // namespace ringshot
