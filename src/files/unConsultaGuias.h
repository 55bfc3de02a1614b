#pragma once

#include "unChaveVinculo.h"
#include "unDatas.h"

#include <QList>
#include <QString>
#include <QStringList>

class TArvore;
class TDBUtils;

// One employer guide as the guide consultation lists it.
struct TGuiaConsultada {
    QString CodigoBarras{}; // the typed line
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial{};
    TDateTime DataQuitacao = DataVazia;
    TDateTime DataRecolhimento = DataVazia;
    double Valor = 0.0;
    int QtdTrabalhadores = 0;

    // The bank settled it ("S" in the consultation, "N" before).
    bool Quitada() const { return DataQuitacao > 0; }
};

// One worker guide of an employer guide.
struct TTrabalhadorGuia {
    qint64 PIS = 0;
    QString Nome{};
    TDateTime Admissao = DataVazia;
    int Categoria = 0;
    double Valor = 0.0; // the sum of the guide's twenty amounts
};

// What a delete of guides did.
struct TExclusaoGuias {
    bool Ok = false;
    // "0068" deleted; "0092" none of the codes is stored; "0144" the database refused a step and
    // nothing changed.
    QString Mensagem{};
    int GuiasExcluidas = 0;
    int TrabalhadoresExcluidos = 0;
    // Processed bonds left without a settled guide: back to closed.
    QList<TChaveVinculo> VinculosFechados{};
};

// The employer guides of the system with their worker guides, as the guide consultation shows,
// prints and deletes them. Every listing is one query.
namespace ConsultaGuias
{

// The kinds of the consultation: processed by the bank, validated (informative, not processed
// yet), or both.
enum class TTipo { Todas, Processadas, Informativas };

// The kind as the windows name it ("Processadas", "Informativas", "" for all).
QString NomeTipo(TTipo tipo);

// The guides of a kind, by name. With a file identifier, that file's guides only; with
// somenteEnviadas, only guides the bank has: of a file that got its protocol, or (all kinds)
// processed. False with "0144" on a database failure, "0451" for an identifier that is not one.
bool Consultar(TTipo tipo, const QString &identificador, bool somenteEnviadas, QList<TGuiaConsultada> &guias,
               QString &mensagem);
// The worker guides of an employer guide, by name.
bool ListarTrabalhadores(const QString &codigoBarras, QList<TTrabalhadorGuia> &trabalhadores, QString &mensagem);

// Deletes the guides of the codes with their worker guides, all or nothing, and returns to the
// closed state every processed bond of their employers left without a settled guide.
TExclusaoGuias Excluir(const QStringList &codigos);
// Inside the caller's transaction: deletes the guides that satisfy the condition over
// SFGTBG08_GUIA_TOTALIZADORA (no alias; "NU_IDENTIFICADOR_ARQUIVO = '...'") with their worker
// guides and closes the bonds as Excluir does, adding to exclusao; true when a guide went. A
// database failure raises, for the caller's transaction to roll back.
bool ExcluirNaTransacao(TDBUtils &banco, const QString &condicao, TExclusaoGuias &exclusao);
// The condition of ExcluirNaTransacao for the guides of a file.
QString CondicaoArquivo(const QString &identificador);
// Shows a delete in the register tree: the bonds back to closed.
void AplicarNaArvore(TArvore &arvore, const TExclusaoGuias &exclusao);

// The fields as the consultation shows them: a CNPJ zero-filled and formatted, other types as
// stored; "S"/"N" and their hints; amounts "1.234,56".
QString FormatarInscricao(int tipo, qint64 inscricao);
QString Situacao(const TGuiaConsultada &guia);
QString DicaSituacao(const TGuiaConsultada &guia);
QString FormatarValor(double valor);
QString FormatarData(TDateTime data);

} // namespace ConsultaGuias
