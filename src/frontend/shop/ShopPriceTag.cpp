/*
 * Writes the price into the label as plain digits; without a label it does nothing.
 */
#include "frontend/shop/ShopPriceTag.h"

#include <string>

#include "platform/render/TextMesh.h"

namespace ringshot {

void ShopPriceTag::SetPrice(int price) {
    if (PriceLabel) PriceLabel->setText(std::to_string(price));
}

}  // namespace ringshot
