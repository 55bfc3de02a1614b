#include "unTBackup.h"

#include "unExcecoes.h"
#include "unInconsistencia.h"
#include "unInsercaoSql.h"
#include "unTDBUtils.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <charconv>

namespace
{

using U = TUtilitarios;

const QString kArquivoInvalido = QStringLiteral("Arquivo de Backup inválido.");
const QString kEstruturaAlterada = QStringLiteral("Estrutura da tabela alterada.");

// Column types of the engine's catalogue that take their values as they are bound.
constexpr int kTipoChar = 14;
constexpr int kTipoVarchar = 37;
constexpr int kTipoBlob = 261;
constexpr int kTipoFloat = 10;
constexpr int kTipoDouble = 27;

struct TColunaBanco {
    QString nome;
    int tipo = 0;
};
using TColunasBanco = QVector<TColunaBanco>;

// The columns of every table of the list, from one query of the catalogue (user tables only).
QHash<QString, TColunasBanco> ColunasDoBanco(const QStringList &tabelas)
{
    QStringList nomes;
    for (const QString &tabela : tabelas)
        nomes << U::SqlTexto(tabela);
    const TResultadoPtr r = BancoDados()->OpenQuery(
        QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME) AS TABELA, TRIM(RF.RDB$FIELD_NAME) AS COLUNA, "
                       "F.RDB$FIELD_TYPE AS TIPO FROM RDB$RELATION_FIELDS RF "
                       "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND RF.RDB$RELATION_NAME IN (") +
        nomes.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION"));
    QHash<QString, TColunasBanco> colunas;
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        colunas[r->Campo(QStringLiteral("TABELA")).AsString()].push_back(
            {r->Campo(QStringLiteral("COLUNA")).AsString(),
             static_cast<int>(r->Campo(QStringLiteral("TIPO")).AsInteger())});
    return colunas;
}

// ---- writing

QString Citado(const QString &texto)
{
    QString s = texto;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// The shortest text that reads back as the same double, never with an exponent.
QString NumeroExato(double x)
{
    char buffer[400];
    const auto [fim, erro] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
    if (erro != std::errc())
        throw EErro(QStringLiteral("valor fora da faixa"));
    return QString::fromLatin1(buffer, fim - buffer);
}

QString Literal(const QVariant &valor)
{
    if (valor.isNull())
        return QStringLiteral("NULL");
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return NumeroExato(valor.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return valor.toString();
    case QMetaType::QDate:
        return QLatin1Char('\'') + valor.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) +
               QLatin1Char('\'');
    case QMetaType::QTime:
        return QLatin1Char('\'') + valor.toTime().toString(QStringLiteral("hh:mm:ss.zzz")) + QLatin1Char('\'');
    default:
        return Citado(valor.toString());
    }
}

void ExportarTabela(const QString &pasta, const QString &tabela, const QString &selecao)
{
    const TResultadoPtr r = BancoDados()->OpenQuery(QStringLiteral("SELECT * FROM ") + tabela + selecao);
    const QString inicio = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") +
                           r->Colunas().join(QStringLiteral(", ")) + QStringLiteral(") VALUES (");
    QString texto;
    QStringList valores;
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        valores.clear();
        for (int i = 0; i < r->Colunas().size(); ++i)
            valores << Literal(r->Campo(i).Valor());
        texto += inicio + valores.join(QStringLiteral(", ")) + QStringLiteral(");\n");
    }
    QSaveFile arquivo(QDir(pasta).filePath(tabela + QStringLiteral(".txt")));
    const QByteArray bytes = texto.toUtf8();
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        throw EErro(tabela + QStringLiteral(": ") + arquivo.errorString());
}

// ---- reading

QString LerTexto(const QString &caminho, bool aceitar1252)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EErro(kArquivoInvalido);
    const QByteArray bytes = arquivo.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(bytes);
    if (!utf8.hasError())
        return texto;
    if (!aceitar1252)
        throw EErro(kArquivoInvalido);
    // Backups of the older version were written by a Windows program.
    QStringDecoder windows("windows-1252");
    return windows.isValid() ? windows(bytes) : QString::fromLatin1(bytes);
}

// Old column names and the names they have now.
const QHash<QString, QString> &ColunasRenomeadas()
{
    static const QHash<QString, QString> nomes = {
        {QStringLiteral("DT_INCO_AVISO_PRVO"), QStringLiteral("DT_INICIO_AVISO_PRVO")},
        {QStringLiteral("VR_REMUNERACAO_ANTERIOR_RESCISAO"), QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO")},
        {QStringLiteral("VR_MULTA_CNTRO_ANTERIOR_RESCISAO"), QStringLiteral("VR_MULTA_CNTRO_ANTERIOR_RSCSO")},
        {QStringLiteral("CO_TIPO_INSCRICAO_RSPNL_INCONSISTENCIA"), QStringLiteral("NU_TIPO_INSCRICAO_RSPNL_INCNA")},
        {QStringLiteral("CO_INSCRICAO_RSPNL_INCONSISTENCIA"), QStringLiteral("NU_INSCRICAO_RSPNL_INCNA")},
        {QStringLiteral("NO_RAZAO_SOCIAL_RSPNL_INCONSISTENCIA"), QStringLiteral("NO_RAZAO_SOCIAL_RSPNL_INCNA")},
        {QStringLiteral("CO_TIPO_INSCRICAO_EMPRESA_INCONSISTENCIA"), QStringLiteral("NU_TIPO_INSCRICAO_EMPRESA")},
        {QStringLiteral("CO_INSCRICAO_INCONSISTENCIA"), QStringLiteral("NU_INSCRICAO_EMPRESA")},
        {QStringLiteral("DT_RECOLHIMENTO_INDICE_RESCISORIA"), QStringLiteral("DT_RCLTO_INDICE_RESCISORIA")},
        {QStringLiteral("IN_SIMPLIFICADO_1_OPCAO_ATE_0971"), QStringLiteral("IN_SMPLO_1_OPCAO_ATE_0971")},
        {QStringLiteral("IN_SIMPLIFICADO_2_OPCAO_ATE_0971"), QStringLiteral("IN_SMPLO_2_OPCAO_ATE_0971")},
        {QStringLiteral("IN_SIMPLIFICADO_1_OPCAO_MAIOR_0971"), QStringLiteral("IN_SMPLO_1_OPCAO_MAIOR_0971")},
        {QStringLiteral("IN_SIMPLIFICADO_2_OPCAO_MAIOR_0971"), QStringLiteral("IN_SMPLO_2_OPCAO_MAIOR_0971")},
    };
    return nomes;
}

const QString kTabelaInconsistencias = QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO");
const QString kNumeroInconsistencia = QStringLiteral("NU_INCONSISTENCIA");

// An old date is a day count from 30/12/1899, with the time of day as its fraction.
void ConverterDataAntiga(TValorSql &valor)
{
    if (valor.tipo != TValorSql::Tipo::Numero)
        return;
    bool ok = false;
    const double dias = valor.texto.toDouble(&ok);
    if (!ok)
        throw EErro(kArquivoInvalido);
    const qint64 inteiro = static_cast<qint64>(dias);
    const QDate data = QDate(1899, 12, 30).addDays(inteiro);
    if (valor.texto.size() < 6) {
        valor = {TValorSql::Tipo::Texto, data.toString(QStringLiteral("yyyy-MM-dd"))};
        return;
    }
    const int segundos = static_cast<int>(std::llround((dias - static_cast<double>(inteiro)) * 86400.0));
    const QDateTime momento(data, QTime(0, 0).addSecs(qMin(segundos, 86399)));
    valor = {TValorSql::Tipo::Texto, momento.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))};
}

// A bound parameter of a column and its value: texts and doubles as they are, every other type
// as text the engine converts exactly (a decimal through a double would lose cents).
QString Parametro(int tipo)
{
    if (tipo == kTipoChar || tipo == kTipoVarchar || tipo == kTipoBlob || tipo == kTipoFloat || tipo == kTipoDouble)
        return QStringLiteral("?");
    return QStringLiteral("CAST(? AS VARCHAR(40))");
}

QVariant ValorParametro(int tipo, const TValorSql &valor)
{
    const bool real = tipo == kTipoFloat || tipo == kTipoDouble;
    if (valor.tipo == TValorSql::Tipo::Nulo)
        return real ? QVariant(QMetaType::fromType<double>()) : QVariant(QMetaType::fromType<QString>());
    if (!real)
        return valor.texto;
    const QByteArray texto = valor.texto.trimmed().toLatin1();
    double x = 0;
    const auto [fim, erro] = std::from_chars(texto.constData(), texto.constData() + texto.size(), x);
    if (erro != std::errc() || fim != texto.constData() + texto.size())
        throw EErro(kArquivoInvalido);
    return x;
}

} // namespace

struct TBackup::TTabelaLida {
    QString nome;
    QStringList colunas;
    QVector<QVector<TValorSql>> linhas;
    bool numeroGerado = false; // the inconsistency number comes from the generator
};

const QStringList &TBackup::TodasTabelas()
{
    static const QStringList tabelas = TabelasVersaoAntiga() + QStringList{QStringLiteral("SFGTBG19_RESPONSAVEL_HMLGO"),
                                                                           QStringLiteral("SFGTBG20_EMPRESA_HMLGO"),
                                                                           QStringLiteral("SFGTBG21_EMPREGADO_HMLGO")};
    return tabelas;
}

const QStringList &TBackup::TabelasVersaoAntiga()
{
    static const QStringList tabelas = {
        QStringLiteral("SFGTBG02_EMPRESA"),
        QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO"),
        QStringLiteral("SFGTBG03_EMPREGADO"),
        QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"),
        QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"),
        QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL"),
        QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"),
        QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS"),
        QStringLiteral("SFGTBG13_ARQUIVO"),
        QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"),
        QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL"),
        QStringLiteral("SFGTBG15_ENVIO_EMPRESA"),
        QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"),
        QStringLiteral("SFGTBG14_OCORRENCIA_GUIA"),
        kTabelaInconsistencias,
        QStringLiteral("SFGTBT15_DIA_UTIL"),
        QStringLiteral("SFGTBT16_INDICE_GUIA_RESCISORIA"),
        QStringLiteral("SFGTBT17_INDICE_SIMPLIFICADO"),
        QStringLiteral("SFGTBT18_INDICE_PRORATA"),
    };
    return tabelas;
}

TBackup::TBackup() : Tabelas(TodasTabelas()) {}

TBackup::TBackup(const QString &tabela, const QString &selecao) : Tabelas{tabela}, Selecao(selecao) {}

bool TBackup::ExportarTabelas(const QString &pasta)
{
    if (!QDir(pasta).exists())
        throw EErro(QStringLiteral("Diretório não exite."));
    QSaveFile versao(QDir(pasta).filePath(NomeArquivoVersao()));
    const QByteArray linha = (U::VersaoSistema(true) + QLatin1Char('\n')).toUtf8();
    if (!versao.open(QIODevice::WriteOnly) || versao.write(linha) != linha.size() || !versao.commit())
        throw EErro(QStringLiteral("Erro ao criar arquivo de versão"));
    for (const QString &tabela : Tabelas)
        ExportarTabela(pasta, tabela, Selecao);
    return true;
}

bool TBackup::LerVersao(const QString &pasta, int modo)
{
    QFile arquivo(QDir(pasta).filePath(NomeArquivoVersao()));
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    QString linha = QString::fromUtf8(arquivo.readLine());
    while (linha.endsWith(QLatin1Char('\n')) || linha.endsWith(QLatin1Char('\r')))
        linha.chop(1);
    Versao = linha.left(5);
    if (modo == 1)
        return Versao == QStringLiteral("1.3.3");
    // The same version, to the date of its build.
    const QString atual = U::VersaoSistema(true);
    return Versao == atual.left(5) && linha == atual;
}

void TBackup::ApagarArquivos(const QString &pasta) const
{
    const QDir dir(pasta);
    QFile::remove(dir.filePath(NomeArquivoVersao()));
    for (const QString &tabela : TodasTabelas())
        QFile::remove(dir.filePath(tabela + QStringLiteral(".txt")));
}

bool TBackup::ImportarTabelas(const QString &pasta)
{
    return Importar(pasta, false);
}

bool TBackup::ImportarVersaoAntiga(const QString &pasta)
{
    return Importar(pasta, true);
}

void TBackup::LerTabela(const QString &pasta, bool versaoAntiga, TTabelaLida &tabela) const
{
    const QString texto = LerTexto(QDir(pasta).filePath(tabela.nome + QStringLiteral(".txt")), versaoAntiga);
    const auto invalido = [&](const QString &motivo) {
        return EErro(kArquivoInvalido + QStringLiteral(" ") + tabela.nome + QStringLiteral(", ") + motivo);
    };
    if (!versaoAntiga) {
        TLeitorInsercoes leitor(texto);
        TInsercaoSql insercao;
        while (leitor.Proxima(insercao)) {
            if (insercao.tabela != tabela.nome)
                throw invalido(QStringLiteral("inserção em outra tabela: ") + insercao.tabela);
            if (tabela.linhas.isEmpty())
                tabela.colunas = insercao.colunas;
            else if (insercao.colunas != tabela.colunas)
                throw invalido(QStringLiteral("lista de colunas diferente"));
            tabela.linhas.push_back(std::move(insercao.valores));
        }
        if (leitor.Falhou())
            throw invalido(leitor.Erro());
        return;
    }
    QStringList linhas = texto.split(QLatin1Char('\n'));
    while (!linhas.isEmpty() && linhas.first().trimmed().isEmpty())
        linhas.removeFirst();
    if (linhas.isEmpty())
        throw invalido(QStringLiteral("sem a linha de colunas"));
    for (QString coluna : linhas.takeFirst().split(QLatin1Char(','))) {
        coluna = coluna.trimmed().toUpper();
        tabela.colunas << ColunasRenomeadas().value(coluna, coluna);
    }
    // Inconsistencies are numbered anew from the generator.
    const qsizetype numero = tabela.nome == kTabelaInconsistencias ? tabela.colunas.indexOf(kNumeroInconsistencia) : -1;
    tabela.numeroGerado = tabela.nome == kTabelaInconsistencias;
    if (numero >= 0)
        tabela.colunas.removeAt(numero);
    for (int n = 0; n < linhas.size(); ++n) {
        if (linhas[n].trimmed().isEmpty())
            continue;
        QVector<TValorSql> valores;
        QString erro;
        if (!TLeitorInsercoes::LerValores(linhas[n], valores, erro))
            throw invalido(QStringLiteral("linha ") + QString::number(n + 2) + QStringLiteral(": ") + erro);
        if (numero >= 0 && numero < valores.size())
            valores.removeAt(numero);
        if (valores.size() != tabela.colunas.size())
            throw invalido(QStringLiteral("linha ") + QString::number(n + 2) +
                           QStringLiteral(": o número de valores difere do número de colunas"));
        for (int c = 0; c < tabela.colunas.size(); ++c)
            if (tabela.colunas[c].contains(QStringLiteral("DT_")))
                ConverterDataAntiga(valores[c]);
        tabela.linhas.push_back(std::move(valores));
    }
}

bool TBackup::Importar(const QString &pasta, bool versaoAntiga)
{
    Erro.clear();
    EstruturaAlterada = false;
    Inconsistente = false;
    try {
        if (!QDir(pasta).exists())
            throw EErro(QStringLiteral("Diretório não exite."));
        for (const QString &tabela : Tabelas)
            if (!QFile::exists(QDir(pasta).filePath(tabela + QStringLiteral(".txt"))))
                throw EErro(kArquivoInvalido);
        // Every file is read and checked before anything is deleted.
        QList<TTabelaLida> tabelas;
        for (const QString &nome : Tabelas) {
            TTabelaLida tabela;
            tabela.nome = nome;
            LerTabela(pasta, versaoAntiga, tabela);
            tabelas.push_back(std::move(tabela));
        }
        Gravar(tabelas);
        return true;
    } catch (const std::exception &erro) {
        Erro = QString::fromUtf8(erro.what());
        return false;
    }
}

void TBackup::Gravar(const QList<TTabelaLida> &tabelas)
{
    const QHash<QString, TColunasBanco> banco = ColunasDoBanco(Tabelas);
    QStringList comandos;
    QVector<QVector<QVector<QVariant>>> parametros;
    for (const TTabelaLida &tabela : tabelas) {
        const TColunasBanco colunas = banco.value(tabela.nome);
        QStringList doArquivo = tabela.colunas;
        if (tabela.numeroGerado)
            doArquivo << kNumeroInconsistencia;
        QStringList doBanco;
        for (const TColunaBanco &coluna : colunas)
            doBanco << coluna.nome;
        if (colunas.isEmpty() || (!doArquivo.isEmpty() && (doArquivo.size() != doBanco.size() ||
                                                           QSet<QString>(doArquivo.begin(), doArquivo.end()) !=
                                                               QSet<QString>(doBanco.begin(), doBanco.end())))) {
            EstruturaAlterada = true;
            throw EErro(kEstruturaAlterada);
        }
        QStringList expressoes;
        QVector<int> tipos;
        for (const QString &nome : tabela.colunas) {
            const int tipo = colunas[doBanco.indexOf(nome)].tipo;
            tipos << tipo;
            expressoes << Parametro(tipo);
        }
        QStringList nomes = tabela.colunas;
        if (tabela.numeroGerado) {
            nomes << kNumeroInconsistencia;
            expressoes << QStringLiteral("GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1)");
        }
        comandos << QStringLiteral("INSERT INTO ") + tabela.nome + QStringLiteral(" (") +
                        nomes.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        expressoes.join(QStringLiteral(", ")) + QLatin1Char(')');
        QVector<QVector<QVariant>> linhas;
        linhas.reserve(tabela.linhas.size());
        for (const QVector<TValorSql> &valores : tabela.linhas) {
            QVector<QVariant> linha(valores.size());
            for (int c = 0; c < valores.size(); ++c)
                linha[c] = ValorParametro(tipos[c], valores[c]);
            linhas.push_back(std::move(linha));
        }
        parametros.push_back(std::move(linhas));
    }

    TDBUtils &db = *BancoDados();
    TTransacaoPropria transacao(db);
    for (auto tabela = Tabelas.crbegin(); tabela != Tabelas.crend(); ++tabela)
        db.ExecSql(QStringLiteral("DELETE FROM ") + *tabela + Selecao);
    for (int i = 0; i < comandos.size(); ++i)
        if (!parametros[i].isEmpty())
            db.ExecSqlLote(comandos[i], parametros[i]);
    // Loading one file's rows says nothing about the bonds: their flags stay as they are.
    const bool parcial = Tabelas.size() == 1 && !Selecao.isEmpty();
    if (ValidarAposRestaurar)
        ValidarVinculos();
    else if (!parcial) {
        TVinculo vinculo;
        if (!vinculo.GravarValidacao(true, false))
            throw EErro(QStringLiteral("não foi possível marcar os vínculos como válidos"));
    }
    transacao.Confirmar();
}

void TBackup::ValidarVinculos()
{
    TInconsistencia inconsistencias;
    inconsistencias.TipoArquivo = TInconsistencia::ArquivoRescisorio;
    if (!inconsistencias.ApagarInconsistencias())
        throw EErro(QStringLiteral("não foi possível apagar as inconsistências"));
    TVinculo vinculo;
    TRetValidaCadastro retorno;
    if (vinculo.ListarTodos())
        vinculo.ValidarVinculos(true, nullptr, retorno);
    Inconsistente = retorno.Gravado;
}
