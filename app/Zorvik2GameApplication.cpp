#include "app/Zorvik2GameApplication.h"
#include "app/VZ_CustomPlaySetting.h"
#include "gameplay/VZ_PlayRoundView.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "menus/VZ_UI_LoadingScreen.h"
#include "play/camera/VZ_GolfCam.h"

namespace VZR {

Zorvik2GameApplication::Zorvik2GameApplication() = default;

// The framework goes first: its end runs the device-lost callback into this object.
Zorvik2GameApplication::~Zorvik2GameApplication()
{
    ShutdownFramework();
}

}  // namespace VZR
