#pragma once

#include "seguimiento/reglas/existenciaspunto.h"
#include "seguimiento/ventanas/ventanaconsulta.h"

#include <QDate>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

/// "Consulta de Inventario": units per article at a control point at the end of a cut-off
/// day ("Corte:"), optionally only the articles whose description holds a text. "F6:Movmto"
/// opens the units of the article the user is on (Tfconsinvendet).
class Tfconsinven : public VentanaConsulta
{
    Q_OBJECT
public:
    Tfconsinven(Tfdm &dm, int hermanas = 0, QWidget *padre = nullptr);
    ~Tfconsinven() override;

    QDateEdit *corte;
    QComboBox *LBod;
    QLineEdit *buscar;
    QCheckBox *ckfiltro;
    QPushButton *SBCalcula, *SBMovimiento, *SBSalir;
    Rejilla *grilla;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void calcular();
    void verMovimiento();
    void dobleClic(int fila);
    QVariant bodega() const;
    seguimiento::ExistenciasPunto *m_datos;
    datos::ModeloConjunto *m_modelo = nullptr;
    int m_hermanas;
};
