#include "platform/render/blob_shadow.h"

#include "platform/render/live_set.h"

namespace eng {

BlobShadow::~BlobShadow() { LiveSet<BlobShadow>::Remove(this); }
void BlobShadow::OnEnable() { LiveSet<BlobShadow>::Place(this, !gameObject().parkedInHierarchy()); }

void BlobShadow::OnParkedChanged(bool parked) { LiveSet<BlobShadow>::Place(this, !parked); }
void BlobShadow::OnDisable() { LiveSet<BlobShadow>::Remove(this); }

}  // namespace eng
