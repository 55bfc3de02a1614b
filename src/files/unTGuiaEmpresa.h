#pragma once

#include "unNegocio.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class TEmpresa;

// What the guide printing knows of a guide besides its record: its code (the typed line), its
// total and its number of workers, as the guide consultation lists them.
struct TDadoEmpresa {
    QString CodigoBarras;
    double Total = 0.0;
    int QtdTrabalhadores = 0;
};
using TListaDadoEmpresa = QList<TDadoEmpresa>;

// The employer guide of a generated rescission file (SFGTBG08_GUIA_TOTALIZADORA): the employer as
// written in its record 10, the guide's total and, once the bank processed it, bank, agency and
// dates. Its worker guides (SFGTBG09_GUIA_INDIVIDUAL) hang on its code with no reference in the
// store, so every change of the code and every delete reaches them here.
//
// Every value enters SQL through the literal helpers; the 30-digit file identifier always as text.
// Operations return false when a statement fails (Mensagem "0144").
class TGuiaEmpresa : public TNegocio
{
public:
    TGuiaEmpresa();
    ~TGuiaEmpresa() override;

    QString CodigoBarras; // the typed line (48 digits)
    QString Arquivo;      // the file identifier (30 digits)
    QString Banco, Agencia;
    TDateTime DataRecolhimento = DataVazia;
    TDateTime DataQuitacao = DataVazia;
    TDateTime DataProcessamento = DataVazia;
    double ValorTotal = 0.0;

    // Inscription, name, address, telephone, FPAS, SIMPLES and CNAE of the guide.
    TEmpresa &Empresa();

    void Inicializar() override;
    void LiberarObjetos() override;
    void CarregarCampos() override;

    // The guide of CodigoBarras; true when it exists.
    bool LocalizarPorCodigo();
    // The guides of the codes, ordered by that column; the first one loaded. True with rows.
    bool ListarPorCodigos(const QStringList &codigos, const QString &campo);
    // The guides of the file Arquivo; the first one loaded. True with rows ("0451" when Arquivo is
    // not an identifier).
    bool LocalizarPorArquivo();
    // The guides of a file in inscription order, each with its total and its number of worker
    // guides, in one query. False ("0451", "0144") when the identifier is refused or the query
    // fails; true with an empty list when the file has no guides.
    bool ResumirArquivo(const QString &identificador, TListaDadoEmpresa &lista);
    // The lines of the file registered under the identifier, in file order; none when the
    // identifier is empty or not one, or when the query fails.
    TResultadoPtr LinhasDoArquivo(const QString &identificador);

    // Inserts the guide as the rescission file wrote it, or rewrites it when its code is stored
    // (bank and agency back to NULL). False with an empty code.
    bool Gravar();
    // Stores the bank's data of a processed guide: bank, agency and the three dates on the stored
    // guide, or the whole guide (without total) when it is not stored. False with an empty code.
    bool GravarRetorno();
    // The one statement GravarRetorno runs, with parameters bound in the order of ValoresRetorno:
    // a load stores all its guides with it prepared once, without looking each one up first.
    static QString SqlRetorno();
    QVector<QVariant> ValoresRetorno();
    // Re-keys the guide and its worker guides and sets its total, all or nothing: false, with nothing
    // changed, when no guide has the old code ("0092") or a statement fails. Inside the caller's
    // transaction the caller commits, and after a failure its transaction is still usable.
    bool AtualizarCodigo(const QString &codigoAntigo, const QString &codigoNovo, double valor);
    // Deletes the guides that satisfy the condition ("WHERE ..." over the guide table, without an
    // alias) with their worker guides, all or nothing.
    bool Excluir(const QString &condicao);
    bool ExcluirGuia();
    bool ExcluirArquivo(const QString &identificador);

private:
    // The column values of the guide in the insert order, as SQL literals (total left out on
    // request).
    QStringList Literais(bool comTotal);
    // The steps all or nothing, also inside a caller's transaction; false undoes them.
    bool Executar(const std::function<bool()> &passos);

    std::unique_ptr<TEmpresa> m_empresa;
};
