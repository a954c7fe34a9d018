#pragma once

#include "platform/math/color.h"
#include "platform/math/mathf.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/number_text.h"
#include "platform/math/quaternion.h"
#include "platform/math/random.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"
