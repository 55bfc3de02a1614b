#pragma once

#include "unDatas.h"
#include "unResultado.h"
#include "unTDBUtils.h"

#include <QString>

// Base of every persistent business record: it owns the record's current result, remembers the
// message code of the last failure and navigates the result uniformly. Business failures never
// raise: operations store a four-digit code in Mensagem and return false.
class TNegocio {
public:
    TNegocio();
    virtual ~TNegocio() = default;
    TNegocio(const TNegocio &) = delete;
    TNegocio &operator=(const TNegocio &) = delete;

    QString Mensagem;
    QString Select;
    QString From;
    bool Carregar = true;

    // Sets Select and From to the record's base query (records with many fields reset them too).
    virtual void Inicializar() {}
    // Discards what belongs to the current row: owned related records, or the fields.
    virtual void LiberarObjetos() = 0;
    // Copies the current row into the fields.
    virtual void CarregarCampos() { LiberarObjetos(); }

    void DefinirDataSet(TResultadoPtr resultado);
    bool TemDataSet() const { return m_dataSet != nullptr; }
    TResultado &DataSet() const;

    void Primeiro();
    void Proximo();
    bool Fim() const;
    int Quantidade() const;
    TCampo Campo(const QString &nome) const;
    TCampo Campo(QLatin1String nome) const;
    bool ExisteCampo(const QString &nome) const;
    bool Localizar(const QString &campo, const QString &valor);

protected:
    // The current row's column as each kind of field holds it (text without trailing padding).
    QString Texto(const char *coluna) const { return Campo(QLatin1String(coluna)).AsString().trimmed(); }
    int Inteiro(const char *coluna) const { return static_cast<int>(Campo(QLatin1String(coluna)).AsInteger()); }
    qint64 InteiroLongo(const char *coluna) const { return Campo(QLatin1String(coluna)).AsInteger(); }
    double Valor(const char *coluna) const { return Campo(QLatin1String(coluna)).AsFloat(); }
    TDateTime Data(const char *coluna) const { return Campo(QLatin1String(coluna)).AsDateTime(); }

    TDBUtils &Banco() const;
    // Runs a SELECT, holds its result and loads the first row when there is one; true with rows.
    bool Abrir(const QString &sql);

private:
    TDBUtils *m_banco;
    TResultadoPtr m_dataSet;
};

// ---- shared state

// The latest edict date of the pro-rata indices, and the payment date of the open collection.
// Both are the empty date until loaded.
extern TDateTime DataEdital;
extern TDateTime DataPagamento;

void CarregarDataEdital();
void CarregarDataPagamento();
// Reloads the payment date and rebuilds the main window's register tree.
void RecarregarArvore(int modo);
// Deletes every inconsistency recorded for a file type.
void ApagarInconsistencias(int tipoArquivo);
void AtualizarJanelas();
// The previous (or, with posterior, next) business day of a date; the date itself when none is
// found within seven days.
TDateTime AjustarDiaUtil(bool posterior, TDateTime data);
// Day 7 of the month after the competence, moved back to a business day.
TDateTime VencimentoDeposito(TDateTime competencia);
// Reloads the process-wide business days (the calculation does it each time it is created).
void RecarregarDiasUteis();
