// Reading a form's stored design into the form, as the program's start-up does
// for each form it creates:
//   1. the design's root must be of the form's class; the form takes its name and
//      its stored properties, in stored order;
//   2. each object of the design is created (its class from the registry), owned
//      by the form, placed in its parent object's widget when it is a control,
//      named, put into the form's field of that name, and given its stored
//      properties in stored order; its own objects follow in the same way;
//   3. properties that name another component are noted as they come and set once
//      every object of the design exists (a popup may name an image list stored
//      after it); events are bound to the form's method of the given name;
//   4. the form's Loaded step orders the tab chain.
// Unknown classes, properties, components and methods, names used twice, controls
// outside a control that holds controls, and values of the wrong kind or class
// raise Exception with a message that names the object and the property.
// A wide or UTF-8 string that a Windows-1252 property takes with characters lost
// is reported with qWarning (standard error), naming the property and characters.
#pragma once

#include <QString>

#include "StoredValue.h"

namespace htmlpopup {

class TComponentClasses;
class TForm;

void ReadForm(TForm& form, const StoredObject& design, const TComponentClasses& classes);

// Reads the text form of a design from a file or a Qt resource (":/...") and reads
// it into the form as ReadForm does.
void ReadFormResource(TForm& form, const QString& path, const TComponentClasses& classes);

}  // namespace htmlpopup
