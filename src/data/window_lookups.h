#pragma once

#include "datamodulo.h"

#include <QObject>

#include <map>
#include <memory>

// The lookup lists of one window, each opened for the session company when
// first asked for and closed with the window: closing one window never
// empties a list that another still shows.
class WindowLookups
{
public:
    explicit WindowLookups(QObject *owner) : owner_(owner) {}

    Dataset *list(LookupList which);
    void closeAll() { lists_.clear(); }

private:
    QObject *owner_;
    std::map<LookupList, std::unique_ptr<Dataset>> lists_;
};
