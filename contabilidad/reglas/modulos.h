#pragma once

#include <QObject>

// The suite's accounting and commercial business modules. This client creates them at
// start, in their order, and calls none of their operations yet; each gains its operations
// when its rules are built.

/// Inventory postings.
class TfdmInv : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

/// Invoicing postings.
class Tfdmfact : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

/// Receivables.
class Tfdmcar : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

/// Cash register.
class Tfdmcja : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

/// Imports.
class Tfdmimport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

/// Payables.
class Tfdmcxp : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};
