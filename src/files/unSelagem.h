#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

class TDBUtils;
class TResponsavel;

// What a file writer needs to hand a generated file to the bank: an export of table rows beside
// it and the sealed envelope around both. The sealing and the export live in libraries above this
// one; the programs install their implementation at start-up.
class TSelagem
{
public:
    virtual ~TSelagem() = default;
    // Writes the rows of the table that the selection picks (" WHERE ...") into the folder, as
    // the file TABELA.txt of a backup; false when that failed.
    virtual bool ExportarTabela(const QString &pasta, const QString &tabela, const QString &selecao) = 0;
    // Seals the component files of the folder, in order, into pasta/nomeEnvelope with the
    // business-info pairs; the components are deleted in every case. False on a failure, with its
    // four-digit code in UltimoCodigo.
    virtual bool Selar(const QString &pasta, const QString &nomeEnvelope, const QList<QPair<QString, QString>> &pares,
                       const QStringList &componentes) = 0;
    virtual QString UltimoCodigo() const = 0;
    // Checks a sealed envelope and takes its content file (the one its seal names) out into the
    // folder: that file's path, which the caller deletes when done; empty, with the four-digit
    // code in UltimoCodigo, when the envelope is invalid or could not be opened. A sealing that
    // only writes envelopes opens none.
    virtual QString ExtrairConteudo(const QString &envelope, const QString &pasta)
    {
        (void)envelope;
        (void)pasta;
        return QString();
    }
    // Why the last operation failed, in words; empty when there is nothing to add to its code.
    virtual QString UltimoMotivo() const { return QString(); }
};

// Whether the file is a sealed envelope rather than the text file it carries: a zip archive
// starts with its local header, whatever the file's name.
bool ArquivoEnvelope(const QString &caminho);

// The installed sealing; null until a program installs one.
TSelagem *Selagem();
// Installs an implementation (not owned); nullptr removes it.
void InstalarSelagem(TSelagem *selagem);

using TParesSelo = QList<QPair<QString, QString>>;

// A hidden folder beside a sealed file's destination, where its components are written and the
// envelope is sealed before it moves to its name: a process that dies mid-way leaves them only
// in this folder, never a component or a half envelope under a name the user sees. The folder
// goes with what it still holds when the object is destroyed.
class TPastaSelagem
{
public:
    explicit TPastaSelagem(const QString &destino);
    bool Valida() const { return m_pasta.isValid(); }
    QString Caminho() const { return m_pasta.path(); }
    // Moves the file of the folder with that name to destino, replacing it in one step; false
    // when it could not.
    bool Entregar(const QString &nome, const QString &destino) const;

private:
    QTemporaryDir m_pasta;
};

// The business-info pairs of a request the program sends the bank, in the order the bank reads
// them: the file type, the responsible party (type, inscription, name) and the file identifier.
TParesSelo ParesSolicitacao(int tipoArquivo, const TResponsavel &responsavel, const QString &identificador);

// Saves the lines as the content file of the folder and seals it alone into pasta/nomeEnvelope
// with the pairs; the content file is removed in every case. Empty on success, else the code
// ("1147" without a sealing, "0489" when the content cannot be written, the sealing's own).
QString SelarLinhas(const QString &pasta, const QString &nomeEnvelope, const QStringList &linhas,
                    const QString &nomeConteudo, const TParesSelo &pares);

// Registers a generated file and seals it into destino, all or nothing: the rows that registrar
// writes are committed only once selar has written the sealed file under a provisional name
// beside destino, and the file takes its name after the commit; when it cannot, every row of the
// identifier goes again ("0491"). Neither a registered file without its sealed file nor a sealed
// file the registry does not know is left. Each step answers its code, empty when it succeeded;
// the first failure's code is returned, empty on success. Database errors pass to the caller
// after the rollback.
QString RegistrarESelar(TDBUtils &banco, const QString &destino, const QString &identificador,
                        const std::function<QString()> &registrar,
                        const std::function<QString(const QString &pasta, const QString &nomeEnvelope)> &selar);
