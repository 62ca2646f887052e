#pragma once

// Everything a component needs: objects, components, scenes, time, sequences and the App.

#include "engine/core/app.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/core/scene.h"
#include "engine/core/task.h"
#include "engine/core/transform.h"
#include "engine/core/type_of.h"
