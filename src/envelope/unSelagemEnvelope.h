#pragma once

#include "unSelagem.h"

// The program's sealing: the envelope of our sealing library around the components, the export
// of table rows in the backup's format, and the opening of an envelope the bank sends back.
class TSelagemEnvelope : public TSelagem
{
public:
    bool ExportarTabela(const QString &pasta, const QString &tabela, const QString &selecao) override;
    bool Selar(const QString &pasta, const QString &nomeEnvelope, const QList<QPair<QString, QString>> &pares,
               const QStringList &componentes) override;
    QString UltimoCodigo() const override;
    QString ExtrairConteudo(const QString &envelope, const QString &pasta) override;
    QString UltimoMotivo() const override;

    // The one the programs install.
    static TSelagemEnvelope &Padrao();
};
