#pragma once

namespace engine {

enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};

// Device display state the game sets (an App service): rendering quality level, target frame
// rate, screen sleep and orientation. Headless it only holds the values.
class DisplaySettings {
public:
    static constexpr bool installedByTheFrontEnd = true;
    static constexpr int neverSleep = -1;
    static constexpr int systemSetting = -2;
    static constexpr int qualityLevelCount = 6;

    int qualityLevel() const { return qualityLevel_; }
    // Clamped to the available levels 0 .. qualityLevelCount - 1.
    void setQualityLevel(int level, bool applyExpensiveChanges = true);
    bool expensiveChangesApplied() const { return expensiveChangesApplied_; }

    // Frames per second the loop aims at; -1 is the platform default.
    int targetFrameRate = -1;
    // Seconds of inactivity before the screen dims, or neverSleep / systemSetting.
    int sleepTimeout = systemSetting;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;

private:
    int qualityLevel_ = qualityLevelCount - 1;
    bool expensiveChangesApplied_ = false;
};

}  // namespace engine
