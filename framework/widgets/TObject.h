#pragma once

// Event handlers receive the component that raised the event, as in the form's handler
// signatures; every component here is a QObject.

#include <QObject>
#include <functional>

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;
