#pragma once

// The renderer as game code sees it.

#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/overlay_batch.h"
#include "platform/render/image.h"
#include "platform/render/lighting.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/overlay_batch.h"
#include "platform/render/meshes.h"
#include "platform/render/models/models.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/surface_patterns.h"
