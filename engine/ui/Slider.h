#pragma once

#include "engine/core/engine.h"

namespace engine {

// A UI slider. Its value always reads within [minValue, maxValue].
class Slider : public Behaviour<Slider> {
public:
    static void describe(TypeBuilder<Slider>& type) {
        type.name("Slider")
            .field("value", &Slider::value_)
            .field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .method("setValue", &Slider::setValue);
    }

    float minValue = 0.0f;
    float maxValue = 1.0f;

    float value() const { return clampValue(value_); }
    void setValue(float value) { value_ = clampValue(value); }
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;

private:
    float clampValue(float value) const;

    float value_ = 0.0f;
};

}  // namespace engine
