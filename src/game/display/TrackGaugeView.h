#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class Image;

// A fillable bar: value 0..1 maps onto the fill between minValue and maxValue.
class TrackGaugeView : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    Ref<Image> Bar;
    float MinRate = 0.2f;  // the fill below which the gauge counts as low

    float value() const { return _value; }
    void setValue(float value) {
        _value = value;
        UpdateValue();
    }

    virtual void UpdateValue();

protected:
    // The fill for the current value, the value clamped to 0..1.
    float fill() const;

private:
    float _value = 0.0f;
};

}  // namespace ringshot
