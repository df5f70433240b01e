#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "tutorial/PuzzleRTutorial.h"

namespace ringshot {

class GameObject;
class MenuButton;
class TextMesh;

// Lesson 6: open the shop from an imitation of the title menu, then take a block skin from an
// imitation of the shop. The skin is really unlocked and saved (TutorialFakeShopItem).
class PuzzleRTutorial6 : public PuzzleRTutorial {
public:
    // --- set by the scene ---
    Ref<GameObject> FakeTitleRoot;
    Ref<GameObject> FakeShopRoot;
    Ref<GameObject> Arrow;
    Ref<TextMesh> CoinText;
    Ref<GameObject> CheckMark;

    bool loop = false;
    bool _pushFlag = false;
    Ref<MenuButton> prvButton;

    // Ends the current menu phase; the imitation title's shop button and the shop slot call it.
    void loopEnd() { loop = false; }
    // One frame of pointer input on the imitation title, and on the imitation shop.
    void FakeTitleLoop();
    void FakeShopLoop();

    Routine TutorialWork() override;

private:
    // The shop's ray starts a little ahead and keeps a press across a change of the pointed button.
    void menuLoop(float rayStart, bool keepPress);
    Routine menuPhase(GameObject* root, bool shop);
};

}  // namespace ringshot
