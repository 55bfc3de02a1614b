/*
 * Prints the identification-key occurrences of a loaded file. Each employer guide of the file
 * becomes a group heading, and the file's workers sit under the guide whose line they reference,
 * followed by a per-guide total of workers and of those with a key. Workers are read once and
 * bucketed by guide line before the guides are walked, so each cursor is passed over only once.
 * Read failures throw EBancoDados, and a file with no records gives a report with a single notice
 * group.
 */
#include "unRelatorioChaveIdentificacao.h"

#include "unCabecalhoRelatorio.h"
#include "unExcecoes.h"
#include "unTEmpregadoHmlgo.h"
#include "unTEmpresaHmlgo.h"
#include "unTResponsavelHmlgo.h"
#include "unUtilitarios.h"

#include <QMultiHash>

using U = TUtilitarios;

namespace
{

QString Data(TDateTime data)
{
    return Datas::Vazia(data) ? QString() : Datas::Formatar(data, QStringLiteral("dd/MM/yyyy"));
}

QString Mensagem(const TRegistroHmlgo &r)
{
    // Code and text are joined by " - " only when both are present; otherwise whichever is present
    // is returned, or an empty string.
    const QString codigo = r.CodigoMensagem.trimmed();
    const QString texto = r.DescricaoMensagem.trimmed();
    if (codigo.isEmpty() || texto.isEmpty())
        return codigo + texto;
    return codigo + QStringLiteral(" - ") + texto;
}

void Exigir(bool ok, const TRegistroHmlgo &registro, const char *oQue)
{
    // The exception text names what was being read and carries the record's Mensagem.
    if (!ok)
        throw EBancoDados(QStringLiteral("Não foi possível ler %1 (%2).").arg(QLatin1String(oQue), registro.Mensagem));
}

struct TTrabalhadorChave {
    QStringList celulas;
    bool comChave = false;
};

// The workers of the file under the line of their employer guide.
QMultiHash<int, TTrabalhadorChave> TrabalhadoresPorGuia(const QString &identificador, int &total)
{
    TEmpregadoHmlgo t;
    Exigir(t.ListarArquivo(identificador), t, "os trabalhadores do arquivo");
    QMultiHash<int, TTrabalhadorChave> porGuia;
    // The total counts every worker of the file, including any whose LinhaEmpresa matches no guide
    // and which is therefore never printed.
    total = t.Quantidade();
    for (; !t.Fim(); t.Proximo()) {
        TTrabalhadorChave linha;
        // A key made only of spaces counts as no key.
        linha.comChave = !t.ChaveIdentificacao.trimmed().isEmpty();
        linha.celulas = {U::FormatarPIS(QString::number(t.PIS)),
                         t.Nome.trimmed(),
                         Data(t.DataAdmissao),
                         QStringLiteral("%1").arg(t.Categoria, 2, 10, QLatin1Char('0')),
                         t.CodigoSaque.trimmed(),
                         t.ChaveIdentificacao.trimmed(),
                         Data(t.DataValidadeGuia),
                         Mensagem(t)};
        porGuia.insert(t.LinhaEmpresa, linha);
    }
    return porGuia;
}

} // namespace

TRelatorio RelatorioChaveIdentificacao(const QString &identificador)
{
    TRelatorio relatorio = NovoRelatorio(QStringLiteral("Relatório de Ocorrência Chave Identificação"),
                                         QStringLiteral("ocorrencia_chave"), QPageLayout::Landscape);
    relatorio.Colunas = {
        {QStringLiteral("PIS/PASEP"), 11, Qt::AlignLeft, false},
        {QStringLiteral("Nome"), 24, Qt::AlignLeft, true},
        {QStringLiteral("Admissão"), 8, Qt::AlignHCenter, false},
        {QStringLiteral("Cat."), 4, Qt::AlignHCenter, false},
        {QStringLiteral("Saque"), 5, Qt::AlignHCenter, false},
        {QStringLiteral("Chave de Identificação"), 18, Qt::AlignLeft, false},
        {QStringLiteral("Validade Guia"), 8, Qt::AlignHCenter, false},
        {QStringLiteral("Mensagem"), 22, Qt::AlignLeft, true},
    };
    TResponsavelHmlgo arquivo;
    // A blank identifier lists the loaded files and reports on the cursor's current row; otherwise
    // the given file is located.
    if (identificador.trimmed().isEmpty())
        Exigir(arquivo.Listar(), arquivo, "os arquivos carregados");
    else if (!arquivo.Localizar(identificador) && !arquivo.Mensagem.isEmpty())
        Exigir(false, arquivo, "o arquivo");
    if (arquivo.Quantidade() == 0) {
        relatorio.AdicionarGrupo(QStringLiteral("Não há ocorrências chave identificação carregadas."));
        return relatorio;
    }
    const QString id = arquivo.Identificador;
    relatorio.Subtitulos << QStringLiteral("Arquivo %1 carregado em %2 - Responsável no arquivo: %3 - %4")
                                .arg(id, Data(arquivo.DataRetorno),
                                     U::FormatarInscricao(arquivo.TipoInscricao, arquivo.Inscricao),
                                     arquivo.RazaoSocial.trimmed());
    if (!Mensagem(arquivo).isEmpty())
        relatorio.Subtitulos << QStringLiteral("Ocorrência do arquivo: ") + Mensagem(arquivo);

    int trabalhadores = 0;
    const QMultiHash<int, TTrabalhadorChave> porGuia = TrabalhadoresPorGuia(id, trabalhadores);
    TEmpresaHmlgo guias;
    Exigir(guias.ListarArquivo(id), guias, "as guias do arquivo");
    int comChave = 0;
    for (; !guias.Fim(); guias.Proximo()) {
        QString titulo =
            QStringLiteral("Empresa: %1 - %2 | Guia: %3")
                .arg(U::FormatarInscricao(guias.TipoInscricao, guias.Inscricao), guias.RazaoSocial.trimmed())
                .arg(guias.IdentificadorGuia, 17, 10, QLatin1Char('0'));
        if (!Mensagem(guias).isEmpty())
            titulo += QStringLiteral(" | ") + Mensagem(guias);
        relatorio.AdicionarGrupo(titulo);
        // The hash gives the rows of a key latest first: the file's order is restored.
        QList<TTrabalhadorChave> linhas = porGuia.values(guias.Linha);
        std::reverse(linhas.begin(), linhas.end());
        int chaves = 0;
        for (const TTrabalhadorChave &l : std::as_const(linhas)) {
            relatorio.AdicionarLinha(l.celulas);
            chaves += l.comChave ? 1 : 0;
        }
        // The total row has one empty cell per column, with its text placed in the Nome column so
        // it reads under the names.
        QStringList total(relatorio.Colunas.size());
        total[1] = QStringLiteral("Total da guia: %1 trabalhador(es), %2 com chave").arg(linhas.size()).arg(chaves);
        relatorio.AdicionarLinha(total);
        comChave += chaves;
    }
    // Guides and workers are the cursors' full counts, while comChave counts only the keys of
    // workers printed under a guide.
    relatorio.Subtitulos << QStringLiteral("Guias: %1 - Trabalhadores: %2 - Com chave de identificação: %3")
                                .arg(guias.Quantidade())
                                .arg(trabalhadores)
                                .arg(comChave);
    return relatorio;
}
