/*
 * Polls the shared shop record from an endless coroutine, so a purchase shows up at the next
 * refresh without any notification.
 */
#include "frontend/shop/CoinView.h"

#include <string>

#include "content/shop/BlockPrefabInstance.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

void CoinView::Start() {
    StartCoroutine(refresh());
}

Routine CoinView::refresh() {
    for (;;) {
        // Written before the first wait, so the placeholder text does not last a whole interval.
        if (CoinCountView) CoinCountView->setText(std::to_string(BlockPrefabInstance::ShopData().Coin()));
        co_await WaitForSeconds(kRefreshSeconds);
    }
}

}  // namespace ringshot
