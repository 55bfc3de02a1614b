#include "unImportacaoIndices.h"

#include "unArquivoZip.h"
#include "unArvore.h"
#include "unExcecoes.h"
#include "unInsercaoSql.h"
#include "unNegocio.h"
#include "unTComplementoSaldo.h"
#include "unTransacao.h"
#include "unUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <charconv>
#include <exception>

using U = TUtilitarios;

namespace
{

const QString kSucesso = QStringLiteral("0074");
const QString kSemPasta = QStringLiteral("0227");
const QString kPacoteInvalido = QStringLiteral("0192");
const QString kExtensaoVerificacao = QStringLiteral(".001");
// The package's index tables take about a megabyte; far beyond it, an archive that expands without
// end is refused before it fills the memory.
const ArquivoZip::TLimites kLimitesPacote{qint64(32) << 20, qint64(64) << 20};

// Column types of the system tables that the index tables use.
constexpr int kTipoChar = 14;
constexpr int kTipoVarchar = 37;

struct TColuna {
    int tipo = 0;
    int escala = 0;
};

// Rows of one data file that share a column list: one prepared insert.
struct TLote {
    QStringList colunas;
    QStringList parametros; // each column's parameter expression
    QVector<QVector<QVariant>> linhas;
};

struct TArquivoDados {
    QString nome;
    QString tabela;
    QVector<TLote> lotes;
};

// Thrown while reading the package; becomes 0192 with the reason.
class ERecusa : public EErro
{
public:
    using EErro::EErro;
};

// The extracted files go however the import ends.
struct TLimpeza {
    QStringList arquivos;
    ~TLimpeza()
    {
        for (const QString &arquivo : arquivos)
            QFile::remove(arquivo);
    }
};

QString PastaAmbiente()
{
    const QStringList pastas = U::LerPastasRegistro(QStringLiteral("Ambiente\\"), {QStringLiteral("Caminho")});
    return QDir(pastas.value(0)).filePath(QStringLiteral("TEMP"));
}

// The first line of a check file as a number; -1 when it is not one.
qint64 LerVerificacao(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray linha = arquivo.readLine().trimmed();
    bool ok = false;
    const qint64 numero = linha.toLongLong(&ok);
    return ok ? numero : -1;
}

// Writes an entry as a new file (an existing file or link of that name is removed first, so
// nothing is written through a link) with the entry's stored modification time.
void Extrair(const QString &caminho, const ArquivoZip::TEntrada &entrada)
{
    QFile::remove(caminho);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        arquivo.write(entrada.conteudo) != entrada.conteudo.size() || !arquivo.flush())
        throw ERecusa(QFileInfo(caminho).fileName() + QStringLiteral(": não foi possível extrair (") +
                      arquivo.errorString() + QLatin1Char(')'));
    if (!entrada.gravadoEm.isValid() || !arquivo.setFileTime(entrada.gravadoEm, QFileDevice::FileModificationTime))
        throw ERecusa(QFileInfo(caminho).fileName() + QStringLiteral(": sem a data de gravação"));
}

QHash<QString, QHash<QString, TColuna>> LerColunas()
{
    QStringList nomes;
    for (const QString &tabela : TImportacaoIndices::Tabelas())
        nomes << U::SqlTexto(tabela);
    const TResultadoPtr r = BancoDados()->OpenQuery(
        QStringLiteral("SELECT RF.RDB$RELATION_NAME AS TABELA, RF.RDB$FIELD_NAME AS COLUNA, F.RDB$FIELD_TYPE AS TIPO, "
                       "F.RDB$FIELD_SCALE AS ESCALA FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                       "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME IN (") +
        nomes.join(QStringLiteral(", ")) + QLatin1Char(')'));
    QHash<QString, QHash<QString, TColuna>> colunas;
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        colunas[r->Campo(QStringLiteral("TABELA")).AsString().trimmed()].insert(
            r->Campo(QStringLiteral("COLUNA")).AsString().trimmed(),
            {static_cast<int>(r->Campo(QStringLiteral("TIPO")).AsInteger()),
             static_cast<int>(r->Campo(QStringLiteral("ESCALA")).AsInteger())});
    return colunas;
}

// A literal of the file as the value bound to its column: its text, which the engine converts to
// the column's type exactly as it would the literal itself (dates in any form it reads, quoted
// numbers), without the line ever being run. A value the column cannot take fails the load.
QVariant Valor(const TValorSql &valor)
{
    if (valor.tipo == TValorSql::Tipo::Nulo)
        return QVariant(QMetaType::fromType<QString>());
    return valor.texto.isNull() ? QVariant(QStringLiteral("")) : QVariant(valor.texto);
}

// The parameter of a column: texts as they are, every other type through the engine's conversion
// of a text.
QString Parametro(const TColuna &coluna)
{
    return coluna.tipo == kTipoChar || coluna.tipo == kTipoVarchar ? QStringLiteral("?")
                                                                   : QStringLiteral("CAST(? AS VARCHAR(60))");
}

// Reads a data file into rows of bound values. Every statement must insert into the file's own
// table, into columns it has.
TArquivoDados LerDados(const QString &caminho, const QString &nome, const QString &tabela,
                       const QHash<QString, TColuna> &colunasTabela)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ERecusa(nome + QStringLiteral(": não foi possível ler"));
    // The operator writes the files in a single-byte code page; every byte maps to a character.
    const QString texto = QString::fromLatin1(arquivo.readAll());
    TArquivoDados dados{nome, tabela, {}};
    // One statement per line, each read on its own: a line holds one insert and nothing else.
    const QStringView todo(texto);
    qsizetype inicio = 0;
    for (int numero = 1; inicio <= todo.size(); ++numero) {
        qsizetype fim = todo.indexOf(u'\n', inicio);
        if (fim < 0)
            fim = todo.size();
        const QStringView linha = todo.mid(inicio, fim - inicio);
        inicio = fim + 1;
        if (linha.trimmed().isEmpty())
            continue;
        const auto recusa = [&](const QString &motivo) {
            return ERecusa(nome + QStringLiteral(", linha ") + QString::number(numero) + QStringLiteral(": ") + motivo);
        };
        TLeitorInsercoes leitor(linha);
        TInsercaoSql insercao;
        if (!leitor.Proxima(insercao))
            throw recusa(leitor.Erro());
        TInsercaoSql outra;
        if (leitor.Proxima(outra) || leitor.Falhou())
            throw recusa(QStringLiteral("mais de uma instrução na linha"));
        if (insercao.tabela != tabela)
            throw recusa(QStringLiteral("inserção em outra tabela: ") + insercao.tabela);
        if (dados.lotes.isEmpty() || dados.lotes.last().colunas != insercao.colunas) {
            for (const QString &coluna : std::as_const(insercao.colunas))
                if (!colunasTabela.contains(coluna))
                    throw recusa(QStringLiteral("coluna desconhecida: ") + coluna);
            if (QSet<QString>(insercao.colunas.cbegin(), insercao.colunas.cend()).size() != insercao.colunas.size())
                throw recusa(QStringLiteral("coluna repetida"));
            QStringList parametros;
            for (const QString &coluna : std::as_const(insercao.colunas))
                parametros << Parametro(colunasTabela.value(coluna));
            dados.lotes.push_back({insercao.colunas, parametros, {}});
        }
        QVector<QVariant> valores;
        valores.reserve(insercao.valores.size());
        for (const TValorSql &valor : std::as_const(insercao.valores))
            valores.push_back(Valor(valor));
        dados.lotes.last().linhas.push_back(std::move(valores));
    }
    return dados;
}

void Carregar(TDBUtils &banco, const TArquivoDados &dados)
{
    for (const TLote &lote : dados.lotes) {
        banco.ExecSqlLote(QStringLiteral("INSERT INTO ") + dados.tabela + QStringLiteral(" (") +
                              lote.colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                              lote.parametros.join(QStringLiteral(", ")) + QLatin1Char(')'),
                          lote.linhas);
    }
}

// After a rollback the shared dates and business days are read again from what the database
// holds (the failed transaction had loaded its own).
void RecarregarEstado()
{
    try {
        CarregarDataPagamento();
        CarregarDataEdital();
        RecarregarDiasUteis();
    } catch (const std::exception &) {
        // the next operation that needs them meets the same database failure
    }
}

} // namespace

TImportacaoIndices::TImportacaoIndices(const QString &pastaExtracao) : m_pasta(pastaExtracao) {}

const QStringList &TImportacaoIndices::ArquivosDados()
{
    static const QStringList nomes = {QStringLiteral("DIAUTIL"), QStringLiteral("GUIARESCISORIA"),
                                      QStringLiteral("SIMPLIFICADO"), QStringLiteral("PRORATA")};
    return nomes;
}

const QStringList &TImportacaoIndices::Tabelas()
{
    static const QStringList tabelas = {
        QStringLiteral("SFGTBT15_DIA_UTIL"), QStringLiteral("SFGTBT16_INDICE_GUIA_RESCISORIA"),
        QStringLiteral("SFGTBT17_INDICE_SIMPLIFICADO"), QStringLiteral("SFGTBT18_INDICE_PRORATA")};
    return tabelas;
}

bool TImportacaoIndices::IndicesCarregados()
{
    return !BancoDados()->OpenQuery(QStringLiteral("SELECT FIRST 1 1 FROM SFGTBT18_INDICE_PRORATA"))->Vazio();
}

bool TImportacaoIndices::NomePacoteAceito(const QString &caminho)
{
    const QString nome = QFileInfo(caminho).fileName();
    return nome == QLatin1String("IndicesTORV.zip") || nome.toUpper() == QLatin1String("IND_TORV.ZIP");
}

qint64 TImportacaoIndices::NumeroVerificacao(const QDateTime &modificacao)
{
    const QString data = modificacao.toString(QStringLiteral("ddMMyy"));
    const QString hora = modificacao.toString(QStringLiteral("hhmm"));
    const auto d = [&](int i) { return static_cast<qint64>(data[i - 1].digitValue()); };
    const auto p = [&](int i) { return static_cast<qint64>(hora[i - 1].digitValue()); };
    const auto potencia = [](qint64 base, qint64 expoente) {
        qint64 r = 1;
        for (qint64 i = 0; i < expoente; ++i)
            r *= base;
        return r;
    };
    const qint64 a = d(1) * d(3) * d(4) + potencia(2, d(2)) * potencia(3, d(5)) * potencia(5, d(6));
    const qint64 b = p(4) + potencia(2, p(3)) * potencia(3, p(2)) * potencia(5, p(3));
    return a + b;
}

bool TImportacaoIndices::Falha(const QString &codigo, const QString &detalhe)
{
    Mensagem = codigo;
    Detalhe = detalhe;
    return false;
}

bool TImportacaoIndices::Importar(const QString &pacote)
{
    Mensagem.clear();
    Detalhe.clear();
    ComplementosSemIndice = 0;
    const QString pasta = m_pasta.isEmpty() ? PastaAmbiente() : m_pasta;
    if (!QDir().mkpath(pasta) || !QFileInfo(pasta).isDir())
        return Falha(kSemPasta, QStringLiteral("pasta de extração: ") + pasta);

    TLimpeza limpeza;
    QVector<TArquivoDados> arquivos;
    try {
        QVector<ArquivoZip::TEntrada> entradas;
        const QString erro = ArquivoZip::Ler(pacote, QString(), entradas, true, kLimitesPacote);
        if (!erro.isEmpty())
            throw ERecusa(erro);
        QStringList esperados;
        for (const QString &nome : ArquivosDados())
            esperados << nome << nome + kExtensaoVerificacao;
        QSet<QString> vistos;
        for (const ArquivoZip::TEntrada &entrada : std::as_const(entradas)) {
            const QString nome = entrada.nome.toUpper();
            if (!esperados.contains(nome))
                throw ERecusa(QStringLiteral("arquivo inesperado no pacote: ") + entrada.nome);
            vistos.insert(nome);
        }
        if (entradas.size() != esperados.size() || vistos.size() != esperados.size())
            throw ERecusa(QStringLiteral("o pacote deve conter exatamente os arquivos ") +
                          esperados.join(QStringLiteral(", ")));

        // Names are the base names in upper case: the lookups below find them whatever the
        // letter case in the package.
        for (const ArquivoZip::TEntrada &entrada : std::as_const(entradas)) {
            const QString caminho = QDir(pasta).filePath(entrada.nome.toUpper());
            limpeza.arquivos << caminho;
            Extrair(caminho, entrada);
        }

        for (const QString &nome : ArquivosDados()) {
            const QString dados = QDir(pasta).filePath(nome);
            const qint64 esperado = NumeroVerificacao(QFileInfo(dados).lastModified());
            if (LerVerificacao(dados + kExtensaoVerificacao) != esperado)
                throw ERecusa(nome + QStringLiteral(": o arquivo de verificação não confere com o de dados"));
        }

        const auto colunas = LerColunas();
        for (int i = 0; i < ArquivosDados().size(); ++i)
            arquivos.push_back(LerDados(QDir(pasta).filePath(ArquivosDados()[i]), ArquivosDados()[i], Tabelas()[i],
                                        colunas.value(Tabelas()[i])));
    } catch (const std::exception &e) {
        return Falha(kPacoteInvalido, QString::fromUtf8(e.what()));
    }

    TDBUtils &banco = *BancoDados();
    try {
        TTransacao transacao(banco);
        for (const QString &tabela : Tabelas())
            banco.ExecSql(QStringLiteral("DELETE FROM ") + tabela);
        for (const TArquivoDados &dados : std::as_const(arquivos))
            Carregar(banco, dados);
        // A collection opened under the old indices must be opened again.
        TArvore().ApagarAbertura();
        CarregarDataEdital();
        TComplementoSaldo complementos;
        ComplementosSemIndice = complementos.RecalcularTodos(-1, -1, -1);
        TComplementoSaldo::AtualizarTotais(-1, -1, -1, 0, DataVazia);
        AtualizarJanelas();
        transacao.Confirmar();
    } catch (const std::exception &e) {
        RecarregarEstado();
        return Falha(kPacoteInvalido, QString::fromUtf8(e.what()));
    }
    try {
        RecarregarDiasUteis();
    } catch (const std::exception &) {
        // the tables are committed: the next calculation reloads the days itself
    }
    Mensagem = kSucesso;
    return true;
}

QString TImportacaoIndices::AvisoComplementos() const
{
    if (ComplementosSemIndice <= 0)
        return QString();
    return QStringLiteral("%1 complemento(s) de saldo sem índice no novo pacote mantêm o depósito anterior.")
        .arg(ComplementosSemIndice);
}
