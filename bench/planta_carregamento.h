#pragma once

// The generated plant of the loading benchmarks (registration and whole readings), in
// one scratch database they share, so it is generated once for both:
//
//   company 1 with its sale, production and label-reading-log parameters, warehouse 1,
//   the plant's label layouts (the 10-digit box number and the 24-character plant
//   label), an operator with every right for the role that generated it;
//   100 products of 20 kg; 1,000 customers;
//   10,000 manifests of 10 orders each (100,000 orders), one item of 100,000 units per
//   order: order g carries product g % 100 + 1 at loading order g % 10, so the first
//   order of manifest m (g = 10 m) carries product (10 m) % 100 + 1;
//   1,000,000 stock boxes of 20 kg ("0000000001" to "0001000000"), box g of product
//   (g / 10) % 100 + 1, produced three days before the plant was generated, valid 45 days.
namespace bench {

// The scratch database both benchmarks use.
inline constexpr const char* kBancoCarregamento = "expedicao_bench_carregamento";
// The generation SQL (bench::preparaBanco runs it after db/schema).
extern const char* const kPlantaCarregamento;

}  // namespace bench
