#include "ImageTags.h"

#include <algorithm>
#include <string>
#include <utility>

#include "AnchorTags.h"
#include "CanvasState.h"
#include "ClampedMath.h"
#include "ColorValues.h"
#include "FindPicture.h"
#include "StretchBitmap.h"
#include "SystemIcons.h"
#include "TextHelpers.h"
#include "TextPreparation.h"
#include "TileCorners.h"

namespace htmlpopup {

namespace {

// The tag's text from byte `skip` up to its ">", in capitals: what its attributes
// are searched in.
std::string AttributeText(const std::string& tagText, size_t skip) {
    if (tagText.size() <= skip) return {};
    std::string text = tagText.substr(skip);
    const size_t close = text.find('>');
    if (close != std::string::npos) text.erase(close);
    return UpperCase(text);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The first quoted value after `name` (skipping `skip` bytes from the name's
// start); false when the name does not occur.
bool FindValue(const std::string& attributes, const std::string& name, size_t skip,
               std::string& value) {
    const size_t position = attributes.find(name);
    if (position == std::string::npos) return false;
    value = QuotedValue(attributes, position + skip);
    return true;
}

int NumberAfter(const std::string& attributes, const std::string& name) {
    std::string value;
    return FindValue(attributes, name, name.size(), value) ? IntParse(value) : 0;
}

// Markup sizes are meant for 96 pixels per inch. A size too large for int at the
// device's resolution stays the largest int.
TSize ForDevice(const Canvas& canvas, int width, int height) {
    return TSize{ClampMulDiv(width, canvas.PixelsPerInchX(), 96),
                 ClampMulDiv(height, canvas.PixelsPerInchY(), 96)};
}

// The rectangle of that size with its top left at (x, y).
TRect PlacedRect(int x, int y, int width, int height) {
    return TRect{x, y, ClampAdd(x, width), ClampAdd(y, height)};
}

// What one image tag works with while it is read.
struct InlineImage {
    std::string Attributes;
    std::string Source;
    int Width = 0;  // the WIDTH and HEIGHT attributes, 0 when absent
    int Height = 0;
    TSize Size;  // the layout size so far
    int X = 0;   // the draw position
    int Top = 0;
};

// The source shown: SRC, or ALT for the image the point was found on.
std::string ImageSource(const RenderContext& context, const std::string& attributes) {
    std::string source;
    FindValue(attributes, "SRC", 4, source);
    if (Contains(attributes, "ALT") && context.ImageAtPoint == context.ImageCounter)
        FindValue(attributes, "ALT", 3, source);
    return context.Utf8() ? DecodeAttributeValue(source) : source;
}

void TakeFromImageList(RenderContext& context, InlineImage& image) {
    if (!Contains(image.Source, "IDX:")) return;
    image.Source.erase(0, 4);
    const MarkupImageList* images = context.Params.Images;
    const int index = IntParse(image.Source);
    if (images == nullptr || index >= images->Count()) return;
    image.Size = ForDevice(context.Target, images->Width(), images->Height());
    if (context.Drawing())
        DrawListImage(context.Target, *images, index, image.X, image.Top,
                      context.Params.ScaleImages, context.Params.ImageScale);
}

void TakeSystemIcon(RenderContext& context, InlineImage& image, const char* prefix, bool large) {
    if (!Contains(image.Source, prefix)) return;
    image.Source.erase(0, 5);
    const RenderMarkupParams& params = context.Params;
    const TSize size =
        SystemIconDraw(context.Target, image.X, image.Top, image.Source, large, context.Drawing(),
                       params.ScaleImages, params.ImageScale, params.FileIcons);
    image.Size = ForDevice(context.Target, size.Width, size.Height);
}

void DrawPicture(RenderContext& context, const InlineImage& image, MarkupPicture& picture) {
    Canvas& canvas = context.Target;
    const int x = image.X;
    const int top = image.Top;
    if (image.Width > 0 && image.Height > 0) {
        picture.Draw(canvas, PlacedRect(x, top, image.Width, image.Height));
        return;
    }
    if (picture.CountFrames() > 1) {
        // A frame of an animation may cover only part of the picture: clear the
        // whole box first so the previous frame does not show through.
        canvas.SetPenColor(context.EntryBrushColor);
        canvas.SetBrushColor(context.EntryBrushColor);
        canvas.Rectangle(PlacedRect(x, top, picture.PixelWidth(), picture.PixelHeight()));
    }
    picture.Draw(canvas, PlacedRect(ClampAdd(x, picture.FrameOffsetX()),
                                    ClampAdd(top, picture.FrameOffsetY()), picture.Width(),
                                    picture.Height()));
}

void TakePicture(RenderContext& context, InlineImage& image) {
    MarkupPicture* picture = FindPicture(image.Source, context.Params.PictureContainer,
                                         context.Params.PictureCache, context.Utf8());
    if (picture == nullptr) return;
    if (context.Drawing()) DrawPicture(context, image, *picture);
    const bool sized = image.Width > 0 && image.Height > 0;
    image.Size = ForDevice(context.Target, sized ? image.Width : picture->PixelWidth(),
                           sized ? image.Height : picture->PixelHeight());
}

// Places the image in the line, or ends the line before it when it does not fit
// there but would fit on a line of its own.
void FitImage(RenderContext& context, TSize size) {
    const int available = context.LineRect.Width();
    if (static_cast<long long>(context.LineWidth) + size.Width > available &&
        size.Width < available) {
        context.Overflow = true;
        return;
    }
    context.LineWidth = ClampAdd(context.LineWidth, size.Width);
    context.RunRect.Left = ClampAdd(context.RunRect.Left, size.Width);
    context.LineHeight = std::max(context.LineHeight, size.Height);
}

void AlignText(RenderContext& context, const std::string& attributes) {
    if (!Contains(attributes, "ALIGN")) return;
    const int textHeight = context.Target.TextHeight("gh");
    const long long room = static_cast<long long>(context.LineHeight) - textHeight;
    if (Contains(attributes, "\"TOP")) {
        context.TextOffset = ClampToInt(room);
    } else if (Contains(attributes, "\"MIDDLE")) {
        context.TextOffset = ClampToInt(room / 2);
    }
}

// Only the tiles that meet what the canvas can show are drawn: the same pixels,
// and a rectangle as large as int counts takes no longer than the device.
void TileBackground(RenderContext& context, const MarkupPicture& picture) {
    const TRect& area = context.Params.Rect;
    const TSize size{picture.Width(), picture.Height()};
    Canvas& canvas = context.Target;
    canvas.SetClipRect(area);
    const TRect shown = canvas.ClipBox();
    if (shown.Right <= shown.Left || shown.Bottom <= shown.Top) {
        canvas.ClearClip();
        return;
    }
    const auto [left, right] =
        ShownCorners(area.Left, area.Right, size.Width, size.Width, shown.Left, shown.Right);
    const auto [top, bottom] =
        ShownCorners(area.Top, area.Bottom, size.Height, size.Height, shown.Top, shown.Bottom);
    if (left < right && top < bottom)
        picture.DrawTiled(canvas, TRect{left, top, right, bottom}, size);
    canvas.ClearClip();
}

void PaintBackgroundColor(RenderContext& context, const std::string& value) {
    Canvas& canvas = context.Target;
    if (Contains(value, "CL")) canvas.SetBrushColor(ColorByName(LowerCase(value)));
    if (Contains(value, "#")) canvas.SetBrushColor(HexColor(value));
    // A closing font tag goes back to the page colour.
    context.SavedFontBack = BrushColorOrNone(canvas);
    if (canvas.BrushClear()) return;  // no colour to paint with
    const TColor pen = canvas.PenColor();
    canvas.SetPenColor(canvas.BrushColor());
    canvas.Rectangle(context.Params.Rect);
    canvas.SetPenColor(pen);
}

}  // namespace

void HandleImageTag(RenderContext& context, const std::string& tagText) {
    context.ImageCounter += 1;
    InlineImage image;
    image.Attributes = AttributeText(tagText, 2);
    image.Source = ImageSource(context, image.Attributes);
    image.Width = NumberAfter(image.Attributes, "WIDTH");
    image.Height = NumberAfter(image.Attributes, "HEIGHT");
    image.X = context.RunRect.Left;
    image.Top = context.LineRect.Top;

    TakeFromImageList(context, image);
    TakeSystemIcon(context, image, "SSYS:", false);
    TakeSystemIcon(context, image, "LSYS:", true);
    TakePicture(context, image);

    if (context.Trace != nullptr && context.Drawing() && image.Size.Width > 0 &&
        image.Size.Height > 0)
        context.Trace->ImageDrawn(
            PlacedRect(image.X, image.Top, image.Size.Width, image.Size.Height),
            context.CurrentAnchor());
    TestImageAnchor(context, image.Size.Width, image.Size.Height);
    if (context.Trace != nullptr && context.InsideAnchor)
        context.Trace->ImageTested(context.LineRect, context.LineWidth, image.Size,
                                   context.AnchorTarget, Contains(image.Attributes, "ALT"));
    FitImage(context, image.Size);
    AlignText(context, image.Attributes);
}

void HandleBackgroundTag(RenderContext& context, const std::string& tagText) {
    if (!context.Drawing()) return;
    const std::string attributes = AttributeText(tagText, 5);
    std::string value;
    if (FindValue(attributes, "BACKGROUND", 10, value)) {
        if (context.Utf8()) value = DecodeAttributeValue(value);
        const MarkupPicture* picture = FindPicture(value, context.Params.PictureContainer,
                                                   context.Params.PictureCache, context.Utf8());
        if (picture != nullptr && picture->Width() > 0 && picture->Height() > 0)
            TileBackground(context, *picture);
    }
    if (FindValue(attributes, "BGCOLOR", 7, value)) PaintBackgroundColor(context, value);
}

}  // namespace htmlpopup
