// Where the render tool's images come from: the image list and the picture
// container built from the command line (or, with --popup-images, the images of
// htmlpopup::Popup), the per-run picture cache for "FILE://" and "RES://"
// locations, and the desktop's file-type icons.
#pragma once

#include <memory>
#include <string>

#include "HTMLPictureCache.h"
#include "ImageList.h"
#include "PictureContainer.h"
#include "PopupImages.h"
#include "RenderOptions.h"

namespace htmlpopup {

class RenderSources {
public:
    // Loads the image list files and the named pictures of the options; an empty
    // result means success, anything else is the reason of the failure.
    std::string Load(const RenderOptions& options);
    // Points the rendering's image parameters at these sources.
    void Attach(RenderMarkupParams& params);

private:
    TComponent owner_{nullptr};
    TImageList* images_ = nullptr;              // owned by owner_
    TPictureContainer* container_ = nullptr;    // owned by owner_
    std::unique_ptr<PopupImages> popupImages_;  // with --popup-images, in its place
    THTMLPictureCache cache_;
};

}  // namespace htmlpopup
