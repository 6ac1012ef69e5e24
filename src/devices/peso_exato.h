#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace devices {

// A weight in kilograms as an exact decimal (billionths of a kilogram), so that the
// thresholds the weighing compares against (net above 1 kg, readings 0.1 apart, the
// re-arming limit) are decided on the digits the scale sent, not on binary fractions.
class PesoExato {
public:
    constexpr PesoExato() = default;
    static constexpr std::int64_t kEscala = 1'000'000'000;

    // Whole digits, optionally one decimal separator ('.' or ','), surrounding blanks
    // allowed; the value divided by 10^casasDecimais. Nothing else is a number: signs,
    // letters, inner blanks, a second separator or an empty text give no value.
    static std::optional<PesoExato> le(QStringView texto, int casasDecimais = 0);
    // Nearest exact value of a double (tares and limits that come from the database).
    static PesoExato deDouble(double valor);
    static constexpr PesoExato deBilionesimos(std::int64_t b) {
        PesoExato p;
        p.b_ = b;
        return p;
    }

    double toDouble() const { return static_cast<double>(b_) / kEscala; }
    std::int64_t bilionesimos() const { return b_; }
    // "###0.000" / "#000.00" style: `casas` fixed decimals with '.', rounded half away
    // from zero, at least `inteiros` integer digits.
    QString formata(int casas, int inteiros = 1) const;

    PesoExato operator-(PesoExato o) const { return deBilionesimos(b_ - o.b_); }
    PesoExato operator+(PesoExato o) const { return deBilionesimos(b_ + o.b_); }
    auto operator<=>(const PesoExato&) const = default;

private:
    std::int64_t b_ = 0;
};

constexpr PesoExato kUmQuilo = PesoExato::deBilionesimos(PesoExato::kEscala);

}  // namespace devices
