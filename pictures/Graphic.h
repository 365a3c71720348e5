// The base of graphics that keep an image and draw it on a canvas: a natural size,
// an empty state, loading and saving through a stream, and the stored binary
// property "Data" that every graphic has (its content is whatever ReadData and
// WriteData make of it). Streams are Qt devices: a QBuffer for memory, a QFile for
// files; a null stream means none and is ignored.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "Canvas.h"
#include "Component.h"
#include "Export.h"
#include "Types.h"

class QIODevice;

namespace htmlpopup {

class HTMLPOPUP_EXPORT TGraphic : public TPersistent {
public:
    TGraphic() = default;
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;

    // Raised when the graphic's image changed, with the graphic as sender.
    std::function<void(TGraphic* sender)> OnChange;

    // Draws the image into rect on the canvas (what "into" means is the graphic's).
    virtual void Draw(Canvas& canvas, const TRect& rect) const = 0;
    virtual bool Empty() const = 0;
    // Natural size in pixels at 96 pixels per inch.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int value) = 0;
    virtual void SetHeight(int value) = 0;

    // Copies the image of source (may be null); what is accepted is the graphic's.
    virtual void Assign(const TPersistent* source) = 0;

    virtual void LoadFromStream(QIODevice* stream) = 0;
    virtual void SaveToStream(QIODevice* stream) const = 0;
    // The file's content through LoadFromStream; a file that cannot be opened raises
    // Exception.
    virtual void LoadFromFile(const QString& fileName);
    // SaveToStream into a new file; a file that cannot be created raises Exception.
    virtual void SaveToFile(const QString& fileName) const;

    // The content of the stored property "Data": by default the stream form.
    virtual void ReadData(QIODevice* stream);
    virtual void WriteData(QIODevice* stream) const;

    // "Data" (binary, written only when the graphic is not empty).
    void WriteProperties(StoredProperties& out, const std::string& prefix = {}) const override;
    bool ReadProperty(const std::string& name, const StoredValue& value) override;

protected:
    // Calls OnChange when it is assigned.
    void Changed();
};

}  // namespace htmlpopup
