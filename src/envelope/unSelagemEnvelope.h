#pragma once

#include "unSelagem.h"

// The program's sealing: the envelope of our sealing library around the components, and the
// export of table rows in the backup's format.
class TSelagemEnvelope : public TSelagem
{
public:
    bool ExportarTabela(const QString &pasta, const QString &tabela, const QString &selecao) override;
    bool Selar(const QString &pasta, const QString &nomeEnvelope, const QList<QPair<QString, QString>> &pares,
               const QStringList &componentes) override;
    QString UltimoCodigo() const override;

    // The one the programs install.
    static TSelagemEnvelope &Padrao();
};
