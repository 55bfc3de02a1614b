#pragma once

#include "unNegocio.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class TRescisao;
class TTrabalhador;
class TVinculo;

// The worker guide of one bond in a generated rescission file (SFGTBG09_GUIA_INDIVIDUAL), under
// its employer guide's code: the worker, the bond and the rescission data as the file's records
// 40 and 42 carried them, held in the register's own records (none of them reads the store).
//
// Operations return false when a statement fails (Mensagem "0144").
class TGuiaTrabalhador : public TNegocio
{
public:
    TGuiaTrabalhador();
    ~TGuiaTrabalhador() override;

    QString CodigoBarras;

    // Name, PIS, birth date and work card.
    TTrabalhador &Trabalhador();
    // Employer inscription, PIS, category and admission (the key), option and movement, prior
    // notice and service taker.
    TVinculo &Vinculo();
    // The remunerations, the rescission balance and the twenty amounts of the collection.
    TRescisao &Rescisao();

    void Inicializar() override;
    void LiberarObjetos() override;
    void CarregarCampos() override;

    // The guide of the bond held in Vinculo() (employer inscription and bond key) among the guides
    // the bank settled and processed; true when there is one.
    bool LocalizarQuitada();
    // The worker guides of CodigoBarras, ordered by that column when one is given; with keys
    // (11-digit PIS + admission "ddMMyyyy" + category), only those bonds. True with rows.
    bool ListarDaGuia(const QStringList &chaves, const QString &campo);
    // The worker guides of every employer guide of a generated file (a 30-digit identifier), by
    // employer inscription and then by the column when one is given. True with rows.
    bool ListarDoArquivo(const QString &identificador, const QString &campo);
    // Inserts the guide, or rewrites it when its key is stored.
    bool Gravar();

    // The insert of one worker guide with one parameter per column, and the values of this guide
    // in that order, for whoever writes many guides with one prepared statement. Amounts go as
    // their two-decimal text, which the engine stores to the exact cent.
    static QString SqlInclusao();
    QVector<QVariant> ValoresInclusao() const;
    // As SqlInclusao, but a guide whose key is stored is rewritten, as Gravar does.
    static QString SqlGravacao();

private:
    bool Consultar(const QString &sql);

    std::unique_ptr<TTrabalhador> m_trabalhador;
    std::unique_ptr<TVinculo> m_vinculo;
    std::unique_ptr<TRescisao> m_rescisao;
};
