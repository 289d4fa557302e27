#pragma once

#include <QObject>

// Third-party business modules, created at start; their rules arrive with their issue.

/// Third parties: customers, suppliers, employees, drivers.
class Tfdmter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

/// Customer relations.
class Tfdmcrm : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};
