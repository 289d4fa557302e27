#pragma once

#include "base/bd/firebird.h"
#include "base/datos/consultalibre.h"

#include <QObject>

/// The article-rules data module. This program calls one of its operations, the article
/// description; it also owns the connection used to look up stock in another company.
class TfdmArt : public QObject
{
    Q_OBJECT
public:
    /// `tramvel` is the core module's company connection.
    explicit TfdmArt(bd::Conexion &tramvel, QObject *padre = nullptr);

    /// Stock look-ups in another company (connected at sign-in when configured).
    bd::Conexion Compania2;

    /// The description of the article whose code is exactly `codigo`; empty when the code
    /// is empty (no query then), unknown, or its description is NULL. Shows nothing.
    void desc_articulo(const QString &codigo, QString &descripcion);

private:
    datos::ConsultaLibre m_articulo; // CArticulo
};
