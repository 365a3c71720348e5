// Makes the two binary values of the demo's form design, once, for pasting into
// Unit1.dfm: PictureContainer1 with the item "INFO" holding the icon file
// demo/info.ico as "Picture.Data", and ImageList1 with its one masked 16 x 16
// image (a yellow star with a dark outline) as "Bitmap". It prints a form in the
// text form holding just these two objects; the committed Unit1.dfm is what the
// program reads, so run this only to change those pictures.
//
//   htmlpopup-design-blobs demo/info.ico > blobs.dfm
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <cstdio>

#include "ImageList.h"
#include "PictureContainer.h"
#include "StoredFormText.h"

using namespace htmlpopup;

namespace {

// The star, and its mask: white where the image is transparent.
void DrawStar(QImage& image, QImage& mask) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 7.6 : 3.2;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(8 + radius * std::cos(angle), 8.4 + radius * std::sin(angle));
    }
    image.fill(Qt::black);
    mask.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(128, 64, 0));
    painter.setBrush(QColor(255, 204, 0));
    painter.drawPolygon(star);
    QPainter maskPainter(&mask);
    maskPainter.setPen(Qt::black);
    maskPainter.setBrush(Qt::black);
    maskPainter.drawPolygon(star);
}

// The object's stored properties without the component's own (Tag), which the
// design leaves at its initial value.
StoredObject ObjectOf(const TComponent& component, const std::string& className) {
    StoredObject object;
    object.ClassName = className;
    object.Name = component.Name;
    component.WriteProperties(object.Properties);
    object.Properties.erase(object.Properties.begin());
    return object;
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing is shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: htmlpopup-design-blobs ICON.ico\n");
        return 2;
    }
    TPictureContainer container(nullptr);
    container.Name = "PictureContainer1";
    TPictureItem* item = container.Items().Add();
    item->Name = "INFO";
    item->Picture().LoadFromFile(QString::fromLocal8Bit(argv[1]));
    if (item->Picture().Empty()) {
        std::fprintf(stderr, "htmlpopup-design-blobs: cannot read %s\n", argv[1]);
        return 1;
    }

    TImageList images(nullptr);
    images.Name = "ImageList1";
    QImage star(16, 16, QImage::Format_RGB32);
    QImage mask(16, 16, QImage::Format_RGB32);
    DrawStar(star, mask);
    images.Add(star, mask);

    StoredObject form;
    form.ClassName = "TForm1";
    form.Name = "Form1";
    form.Children.push_back(ObjectOf(container, "TPictureContainer"));
    form.Children.push_back(ObjectOf(images, "TImageList"));
    std::fputs(WriteTextForm(form).c_str(), stdout);
    return 0;
}
