#pragma once

// The UI kit: roots, widgets, labels with markup, sprites, textures, panels, scroll lists,
// tweens, pointer events and layout files.

#include "platform/text/catalogue.h"
#include "platform/text/text_markup.h"
#include "platform/ui/tweens.h"
#include "platform/ui/ui_anchor.h"
#include "platform/ui/ui_custom_draw.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_hit_box.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_modal.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_texture.h"
#include "platform/ui/ui_widget.h"
